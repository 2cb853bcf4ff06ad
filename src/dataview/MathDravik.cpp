#include "dataview/MathDravik.h"

#include <QLocale>

#include <cmath>

namespace {
bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

bool IsPlainNumber(const QString &text, QChar decimalSeparator)
{
    if (text.contains(u'e', Qt::CaseInsensitive))
        return false;

    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && text[i] == u' ')
        ++i;

    QString number; // the same number with a point, for the range test
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        number += text[i++];
    int digits = 0;
    while (i < size && IsAsciiDigit(text[i])) {
        number += text[i++];
        ++digits;
    }
    if (i < size && text[i] == decimalSeparator) {
        number += u'.';
        ++i;
        while (i < size && IsAsciiDigit(text[i])) {
            number += text[i++];
            ++digits;
        }
    }
    while (i < size && text[i] == u' ')
        ++i;
    if (i != size || digits == 0)
        return false;

    // Too many digits overflow a double; a value too small for it reads as 0.
    return !std::isinf(QLocale::c().toDouble(number));
}

bool IsPlainNumber(const QString &text)
{
    const QString point = QLocale::system().decimalPoint();
    return IsPlainNumber(text, point.isEmpty() ? QChar(u'.') : point.front());
}
