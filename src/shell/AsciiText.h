#pragma once

#include <QString>

// Letter case and trimming as the program's rules define them: only the ASCII
// letters change case, and trimming drops every character up to U+0020
// (blanks, tabs, line breaks and the other control characters). QString's own
// toUpper() and trimmed() follow Unicode and would change other letters and
// keep other control characters.

// a..z become A..Z; every other character stays.
QString AsciiUpperCase(const QString &text);
// A..Z become a..z; every other character stays.
QString AsciiLowerCase(const QString &text);
// Removes the characters of code 32 or less at both ends.
QString TrimControlChars(const QString &text);
