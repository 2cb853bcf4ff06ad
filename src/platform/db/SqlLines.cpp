#include "platform/db/SqlLines.h"

#include <algorithm>
#include <functional>

namespace {

enum class TScan { Code, Literal, QuotedName, LineComment, BlockComment };

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Calls line(start, length) for each line of the text, in order. Lines are
// handed on as places in the text, never built a character at a time: a
// script of megabytes is split about as fast as it is read. With lastLine,
// the text after the last break is a line also when it is empty. `turn`,
// when given, is called after every block of characters read.
template <typename Line>
void ForEachLine(QStringView text, Line line, bool lastLine = false,
                 const std::function<void()> &turn = {})
{
    constexpr qsizetype Block = 1 << 16;
    qsizetype lineStart = 0;
    TScan scan = TScan::Code;
    QChar closing; // the character that ends the literal or name being read
    const qsizetype size = text.size();
    qsizetype nextTurn = turn ? Block : size;
    for (qsizetype i = 0; i < size; ++i) {
        if (i >= nextTurn) {
            turn();
            nextTurn = i + Block;
        }
        const QChar c = text[i];
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        if (IsLineBreak(c) && scan != TScan::QuotedName) {
            line(lineStart, i - lineStart);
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
    if (lineStart < size || lastLine)
        line(lineStart, size - lineStart);
}

} // namespace

QStringList SqlTextLines(const QString &text)
{
    QStringList lines;
    // At most a line for every break character: the list never moves.
    lines.reserve(std::count_if(text.begin(), text.end(), IsLineBreak) + 1);
    ForEachLine(text, [&](qsizetype start, qsizetype length) { lines << text.mid(start, length); });
    return lines;
}

QStringList SqlJoinedTextLines(const QString &joined)
{
    // Every line ends in the CR LF that follows it, also where a quoted name
    // runs to the end of the text and would take that CR LF for its own.
    QStringList lines;
    if (joined.isEmpty())
        return lines;
    const QStringView text = QStringView(joined).chopped(2);
    ForEachLine(
        text,
        [&](qsizetype start, qsizetype length) { lines << text.mid(start, length).toString(); },
        true);
    return lines;
}

QString SqlTextJoined(QString text, const std::function<void()> &turn)
{
    // A text whose every break is a CR LF already is its lines joined, but
    // for the last break: the memo's text is kept so, and a script of
    // megabytes is not copied for it.
    bool crLfOnly = true;
    bool endsWithBreak = true;
    ForEachLine(
        text,
        [&](qsizetype start, qsizetype length) {
            const qsizetype end = start + length;
            if (end == text.size())
                endsWithBreak = false;
            else if (QStringView(text).mid(end, 2) != QLatin1String("\r\n"))
                crLfOnly = false;
        },
        false, turn);
    if (crLfOnly) {
        if (!endsWithBreak)
            text += QLatin1String("\r\n");
        return text;
    }
    QString joined;
    joined.reserve(text.size() + text.size() / 16 + 2);
    ForEachLine(
        text,
        [&](qsizetype start, qsizetype length) {
            joined += QStringView(text).mid(start, length);
            joined += QLatin1String("\r\n");
        },
        false, turn);
    return joined;
}
