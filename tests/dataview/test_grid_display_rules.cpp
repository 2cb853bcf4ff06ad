/*
 * Tests the pure display helpers: field type names, the RTF test for memo text, and the one-line
 * memo preview. Each test runs a table of inputs and expected outputs, with the input attached to
 * any failure. The preview cases run twice, once on a QString and once on the same text as UTF-8
 * bytes, so both overloads must agree.
 */
#include "dataview/GridDisplayRules.h"

#include <QMap>

#include <gtest/gtest.h>

TEST(FieldTypeName, NamesTheListedTypesAndCallsTheRestUnknown)
{
    // Ordinals missing from this map, such as 19, 20 or 22, fall back to "ftUnknown" through
    // QMap::value's default.
    const QMap<int, QString> named{
        {1, "ftString"},      {2, "ftSmallInt"},  {3, "ftInteger"},      {4, "ftWord"},
        {5, "ftBoolean"},     {6, "ftFloat"},     {7, "ftCurrency"},     {8, "ftBCD"},
        {9, "ftDate"},        {10, "ftTime"},     {11, "ftDateTime"},    {12, "ftBytes"},
        {13, "ftVarBytes"},   {14, "ftAutoinc"},  {15, "ftBlob"},        {16, "ftMemo"},
        {17, "ftGraphic"},    {18, "ftFmtMemo"},  {21, "ftTypedBinary"}, {23, "ftFixedChar"},
        {24, "ftWideString"}, {25, "ftLargeInt"}, {32, "ftVariant"},     {35, "ftGUID"},
        {36, "ftTimeStamp"},  {37, "ftFmtBCD"},   {39, "ftWideMemo"},    {48, "ftStream"},
        {51, "ftSingle"},
    };
    // Every ordinal up to ftSingle inclusive is tried. A name added for an ordinal without a map
    // entry, or one lost, fails here.
    for (int ordinal = 0; ordinal <= int(TFieldType::ftSingle); ++ordinal) {
        const QString expected = named.value(ordinal, "ftUnknown");
        EXPECT_EQ(FieldTypeName(TFieldType(ordinal)), expected) << ordinal;
    }
    // The enumerator ftGuid must give the spelling "ftGUID".
    EXPECT_EQ(FieldTypeName(TFieldType::ftGuid), "ftGUID");
    // These two enumerators are expected to have no name of their own.
    EXPECT_EQ(FieldTypeName(TFieldType::ftFixedWideChar), "ftUnknown");
    EXPECT_EQ(FieldTypeName(TFieldType::ftTimeStampOffset), "ftUnknown");
}

TEST(IsRtfText, NeedsTheOpeningTheClosingBraceAndBalancedBraces)
{
    // Surrounding blanks and CR LF are allowed. The text must open with exactly lower-case
    // "{\rtf1" and end at its last brace. An escaped brace still counts: "{\rtf1 \{ }" has two
    // openings and one closing, so it is unbalanced.
    const std::pair<const char *, bool> cases[] = {
        {"{\\rtf1}", true},         {"\r\n  {\\rtf1\\ansi {\\b bold}}\r\n ", true},
        {"{\\rtf1 \\{ }", false}, // an escaped brace counts too
        {"{\\rtf1 \\{ \\}}", true}, {"{\\RTF1}", false},
        {"{\\rtf}", false},         {"{\\rtf1 x} y", false},
        {"x {\\rtf1}", false},      {"", false},
    };
    for (const auto &[text, rtf] : cases)
        EXPECT_EQ(IsRtfText(text), rtf) << text;
}

TEST(MemoPreviewText, CutsJoinsLinesAndMarksTheRest)
{
    // Appended after a cut: a blank then U+2026.
    const QString ellipsis = QString::fromUtf8(" \u2026");
    // Passed in as the marker that goes in front of the preview.
    const QString dot = QString::fromUtf8("\u00b7 ");
    const QString letters30 = "abcdefghijklmnopqrstuvwxyzabcd";
    const QString rtf = "\r\n\r\n{\\rtf1\\ansi\r\n{\\b bold} text and more text here}";
    struct Case
    {
        const char *name;
        QString text;
        int n;
        bool marker;
        QString expected;
    };
    // The text is trimmed before it is cut, and N counts UTF-16 units of the raw text before line
    // breaks become blanks. In "unbalanced rtf", the 25 units include the CR LF, so the result has
    // 24 characters. A cut that ends inside a CR LF drops the half break, as in "abc\r" giving
    // "abc". An emoji is two units, so N 3 keeps a lone high surrogate. Text that is empty after
    // trimming gets no ellipsis, and an empty input gets no marker. N 0 or below keeps nothing but
    // still marks the rest.
    const Case cases[] = {
        {"two lines", "two\r\nwords", 25, false, "two words"},
        {"lone CR and LF", "a\rb\nc", 25, false, "a b c"},
        {"longer than N", letters30, 25, false, letters30.left(25) + ellipsis},
        {"exactly N after trimming", "  " + letters30.left(25) + "\r\n", 25, false,
         letters30.left(25)},
        {"marker and cut at the break", "  abcdefghij\r\nabcdefghijk  ", 10, true,
         dot + "abcdefghij" + ellipsis},
        {"cut inside CR LF", "abc\r\ndef", 4, false, "abc" + ellipsis},
        {"cut after CR LF", "abc\r\ndef", 6, false, "abc d" + ellipsis},
        {"rtf", rtf, 25, true, "(FMTMEMO)"},
        {"rtf opening cut off", rtf, 5, false, "{\\rtf" + ellipsis},
        {"unbalanced rtf", rtf + "{", 25, false, "{\\rtf1\\ansi {\\b bold} te" + ellipsis},
        {"RTF in capitals", "{\\RTF1 x}", 25, false, "{\\RTF1 x}"},
        {"empty with marker", "", 25, true, ""},
        {"blanks with marker", "   ", 25, true, dot},
        {"blanks without marker", "   ", 25, false, ""},
        {"N 0", "x", 0, false, ellipsis},
        {"N 0 with marker", "x", 0, true, dot + ellipsis},
        {"N negative", "xyz", -3, false, ellipsis},
        {"surrogates count as two", QString::fromUtf8("\U0001F600\U0001F600\U0001F600"), 2, false,
         QString::fromUtf8("\U0001F600") + ellipsis},
        {"a pair split by N", QString::fromUtf8("\U0001F600\U0001F600"), 3, false,
         QString::fromUtf8("\U0001F600\U0001F600").left(3) + ellipsis},
        {"three-byte characters", QString::fromUtf8("  \u65E5\u672C\u8A9E\u306E\u6587"), 3, false,
         QString::fromUtf8("\u65E5\u672C\u8A9E") + ellipsis},
        {"long text", "  " + QString(100000, u'x') + "\r\n", 5, true, dot + "xxxxx" + ellipsis},
        {"long rtf", rtf + QString(100000, u' ') + "{}", 25, false, "(FMTMEMO)"},
    };
    // The second call passes the same text as UTF-8 bytes through QByteArrayView.
    for (const Case &c : cases) {
        EXPECT_EQ(MemoPreviewText(c.text, c.n, c.marker, dot), c.expected) << c.name;
        // The same read where the engine holds it, as UTF-8.
        EXPECT_EQ(MemoPreviewText(QByteArrayView(c.text.toUtf8()), c.n, c.marker, dot), c.expected)
            << c.name << ", as UTF-8";
    }
}
