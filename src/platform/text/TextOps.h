#pragma once

#include <QString>

// Text rules the program applies itself, independent of the user's locale.

// CR LF, LF alone and CR alone all become CR LF.
QString NormalizeLineBreaks(const QString &text);

// Only the letters a to z and A to Z change; every other character stays.
QString AsciiUpperCase(const QString &text);
QString AsciiLowerCase(const QString &text);

// Removes the characters up to U+0020 (blanks and control characters) at both
// ends; what the program means by "trimmed".
QString TrimControl(const QString &text);
// Whether nothing is left once trimmed, without making the trimmed copy.
bool IsBlank(QStringView text);
