/*
 * Checks IsPlainNumber against a case table and against every single character from 1 to U+017F,
 * both with '.' as the separator and with the default.
 */
#include "dataview/MathDravik.h"

#include <gtest/gtest.h>

TEST(IsPlainNumber, AcceptsPlainDecimalsOnly)
{
    struct Case
    {
        QString text;
        QChar separator;
        bool plain;
    };
    // An optional sign, digits and one separator are plain; ".5" and "7." pass but "." does not.
    // Only blanks may surround the number, not tabs or line breaks. Exponents, grouping, hex,
    // words and digits of other scripts are refused. So is a value beyond a double: 1 followed by
    // 300 zeros passes, but 400 zeros does not.
    const Case cases[] = {
        {"12.5", u'.', true},
        {"12.5", u',', false},
        {"12,5", u',', true},
        {" 7 ", u'.', true},
        {"+3", u'.', true},
        {"-3", u'.', true},
        {".5", u'.', true},
        {"7.", u'.', true},
        {"007", u'.', true},
        {"1" + QString(300, u'0'), u'.', true},
        {"1e5", u'.', false},
        {"1E5", u'.', false},
        {"e", u'.', false},
        {"1,000", u'.', false},
        {"1.000.000", u'.', false},
        {".", u'.', false},
        {"-", u'.', false},
        {"", u'.', false},
        {" ", u'.', false},
        {"+-3", u'.', false},
        {"3 4", u'.', false},
        {"\t7", u'.', false},
        {"7\r\n", u'.', false},
        {"0x10", u'.', false},
        {"inf", u'.', false},
        {QString::fromUtf8("\u0663"), u'.', false}, // a digit of another script
        {"1" + QString(400, u'0'), u'.', false},    // beyond a double
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsPlainNumber(c.text, c.separator), c.plain) << c.text.toStdString();
}

TEST(IsPlainNumber, OneCharacterIsPlainOnlyForADigit)
{
    // A lone separator is never plain, so the one-argument call must give the same answer as the
    // call with '.'.
    for (char16_t c = 1; c < 0x180; ++c) {
        const bool digit = c >= u'0' && c <= u'9';
        EXPECT_EQ(IsPlainNumber(QString(QChar(c)), u'.'), digit) << int(c);
        EXPECT_EQ(IsPlainNumber(QString(QChar(c))), digit) << int(c);
    }
}
