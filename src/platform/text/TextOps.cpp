/*
 * Locale-independent helpers that judge each UTF-16 unit by its code value alone, so the results
 * never depend on the user's language settings.
 */
#include "platform/text/TextOps.h"

#include <algorithm>

QString NormalizeLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR swallows the LF right after it, so "a\r\nb\rc\n" gives "a\r\nb\r\nc\r\n" with no
        // doubled breaks.
        if (c == u'\r') {
            result.append(u"\r\n");
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            result.append(u"\r\n");
        } else {
            result.append(c);
        }
    }
    return result;
}

QString AsciiUpperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 0x20);
    }
    return result;
}

QString AsciiLowerCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 0x20);
    }
    return result;
}

QString TrimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Each unit up to U+0020 counts as blank, while U+00A0 and other Unicode spaces stay. An
    // all-blank text ends with begin equal to end and gives the empty text.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

bool IsBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}
