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
    QString line;
    TScan scan = TScan::Code;
    QChar closing; // the character that ends the literal or name being read
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        if (IsLineBreak(c) && scan != TScan::QuotedName) {
            lines << line;
            line.clear();
            if (c == u'\r' && next == u'\n')
                ++i;
            // The break ends a "--" comment here, lone CR included, since it
            // reaches the engine as CR LF.
            if (scan == TScan::LineComment)
                scan = TScan::Code;
            continue;
        }
        line += c;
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
                line += next;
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
                line += next;
                ++i;
                scan = TScan::Code;
            }
            break;
        case TScan::LineComment:
            break;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}
