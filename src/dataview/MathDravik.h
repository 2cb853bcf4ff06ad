#pragma once

#include <QChar>
#include <QString>

// True when the text is a plain decimal number: blanks (U+0020), an optional
// sign, ASCII digits with at most one decimal separator and at least one
// digit, blanks, within the range of a double, and no letter E in either case
// (exponent notation does not count). For one character: true for 0 to 9 only.
bool IsPlainNumber(const QString &text, QChar decimalSeparator);
// The same with the decimal separator of the user's locale.
bool IsPlainNumber(const QString &text);
