#include "platform/db/SqlLines.h"

namespace {

enum class TScan { Code, Literal, QuotedName, LineComment, BlockComment };

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

QStringList SqlTextLines(const QString &text)
{
    QStringList lines;
    // Each line is cut from the text in one piece, never built a character
    // at a time: a script of megabytes is split about as fast as it is read.
    qsizetype lineStart = 0;
    TScan scan = TScan::Code;
    QChar closing; // the character that ends the literal or name being read
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        if (IsLineBreak(c) && scan != TScan::QuotedName) {
            lines << text.mid(lineStart, i - lineStart);
            if (c == u'\r' && next == u'\n')
                ++i;
            lineStart = i + 1;
            // The break ends a "--" comment here, lone CR included, since it
            // reaches the engine as CR LF.
            if (scan == TScan::LineComment)
                scan = TScan::Code;
            continue;
        }
        switch (scan) {
        case TScan::Code:
            if (c == u'\'') {
                scan = TScan::Literal;
                closing = c;
            } else if (c == u'"' || c == u'`') {
                scan = TScan::QuotedName;
                closing = c;
            } else if (c == u'[') {
                scan = TScan::QuotedName;
                closing = u']';
            } else if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*')) {
                scan = c == u'-' ? TScan::LineComment : TScan::BlockComment;
                ++i;
            }
            break;
        case TScan::Literal:
        case TScan::QuotedName:
            // A doubled quote closes and opens again: the same name goes on.
            if (c == closing)
                scan = TScan::Code;
            break;
        case TScan::BlockComment:
            if (c == u'*' && next == u'/') {
                ++i;
                scan = TScan::Code;
            }
            break;
        case TScan::LineComment:
            break;
        }
    }
    if (lineStart < size)
        lines << text.mid(lineStart);
    return lines;
}
