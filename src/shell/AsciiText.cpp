/*
 * Applies the ASCII-only case and trim rules, each working on a copy of the input.
 */
#include "shell/AsciiText.h"

QString AsciiUpperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

QString AsciiLowerCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

QString TrimControlChars(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Example: "\t ab \n" yields "ab"; a text made only of such characters ends with first meeting
    // last and yields the empty string.
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}
