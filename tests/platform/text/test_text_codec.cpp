/*
 * Checks the text conversions the program relies on. DecodeText takes the encoding from a byte
 * order mark, otherwise tries strict UTF-8 and falls back to Windows-1252, and reports its choice
 * so that EncodeText can write the same bytes back. The Windows-1252 table is pinned down in both
 * directions. The other tests cover CanEncode, the locale's ANSI page, line break normalization,
 * ASCII-only case changes and control-character trimming, with IsBlank meaning that TrimControl
 * leaves nothing.
 */
#include "platform/text/TextCodec.h"
#include "platform/text/TextOps.h"

#include <gtest/gtest.h>

namespace {

// Builds bytes from int values so that zero and bytes above 0x7F need no string-literal escapes;
// each value is narrowed to char, so 0xE9 becomes the single byte 0xE9.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

} // namespace

TEST(DecodeText, TakesTheEncodingFromTheByteOrderMarkAndDropsTheMark)
{
    // Every case must decode to these three characters: 'a' takes one byte in UTF-8, é two and €
    // three, while in UTF-16 each takes one unit.
    const QString expected = QStringLiteral("a\u00E9\u20AC"); // a, e acute, euro
    struct Case
    {
        const char *name;
        QByteArray bytes;
        // In the 1252 case, E9 starts a three-byte UTF-8 sequence that 0x80 continues but the
        // input ends, so strict UTF-8 fails and E9 reads as é and 0x80 as €.
        TextEncoding encoding;
    } cases[] = {
        {"UTF-8 BOM", Bytes({0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}),
         TextEncoding::Utf8Bom},
        {"UTF-16 LE", Bytes({0xFF, 0xFE, 'a', 0, 0xE9, 0, 0xAC, 0x20}), TextEncoding::Utf16LE},
        {"UTF-16 BE", Bytes({0xFE, 0xFF, 0, 'a', 0, 0xE9, 0x20, 0xAC}), TextEncoding::Utf16BE},
        {"UTF-8 without BOM", Bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}), TextEncoding::Utf8},
        {"1252", Bytes({'a', 0xE9, 0x80}), TextEncoding::Windows1252},
    };
    // The encode step shows the mark is dropped on decoding and put back by EncodeText; for
    // example, UTF-16 LE starts again with FF FE.
    for (const Case &c : cases) {
        TextEncoding detected{};
        EXPECT_EQ(DecodeText(c.bytes, &detected), expected) << c.name;
        EXPECT_EQ(detected, c.encoding) << c.name;
        // Writing back in the detected encoding gives the same bytes.
        EXPECT_EQ(EncodeText(expected, c.encoding), c.bytes) << c.name;
    }
}

TEST(DecodeText, EmptyAndMarkOnlyFilesAreEmptyTexts)
{
    // Empty input gives empty text; a mark alone gives empty text but still reports its encoding,
    // so the caller learns how the file was written.
    TextEncoding detected{};
    EXPECT_EQ(DecodeText(QByteArray(), &detected), QString());
    EXPECT_EQ(DecodeText(Bytes({0xFF, 0xFE}), &detected), QString());
    EXPECT_EQ(detected, TextEncoding::Utf16LE);
    EXPECT_EQ(DecodeText(Bytes({0xEF, 0xBB, 0xBF}), &detected), QString());
    EXPECT_EQ(detected, TextEncoding::Utf8Bom);
}

// Damaged UTF-8 is never dropped: without a mark it is 1252 text, after a
// mark each bad byte becomes a replacement character and the rest survives.
TEST(DecodeText, DamagedUtf8)
{
    TextEncoding detected{};
    // C3 expects a continuation byte and 'y' is not one, so the whole input falls back to 1252,
    // where C3 is Ã.
    EXPECT_EQ(DecodeText(Bytes({'x', 0xC3, 'y'}), &detected), QStringLiteral("x\u00C3y"));
    EXPECT_EQ(detected, TextEncoding::Windows1252);
    // Encoded surrogates and overlong forms are not valid UTF-8 either.
    EXPECT_EQ(DecodeText(Bytes({0xED, 0xA0, 0x80}), &detected),
              QStringLiteral("\u00ED\u00A0\u20AC"));
    // An overlong two-byte form is rejected like a surrogate, so both bytes read as their 1252
    // characters.
    EXPECT_EQ(DecodeText(Bytes({0xC0, 0xAF}), &detected), QStringLiteral("\u00C0\u00AF"));

    // After a UTF-8 mark the decoder keeps UTF-8 and replaces the bad byte instead of switching to
    // 1252; the test does not fix how many replacement characters appear.
    const QString lenient = DecodeText(Bytes({0xEF, 0xBB, 0xBF, 'x', 0xC3, 'y', 'z'}), &detected);
    EXPECT_EQ(detected, TextEncoding::Utf8Bom);
    EXPECT_TRUE(lenient.startsWith(u'x'));
    EXPECT_TRUE(lenient.endsWith(u"yz"));
    EXPECT_TRUE(lenient.contains(QChar::ReplacementCharacter));
}

TEST(DecodeText, OddUtf16TailBecomesAReplacementCharacter)
{
    // FF FE 'a' 0 gives one unit, and the lone 'b' cannot make a unit, so it becomes U+FFFD
    // instead of being dropped. The detected pointer is left out here.
    EXPECT_EQ(DecodeText(Bytes({0xFF, 0xFE, 'a', 0, 'b'})), QStringLiteral("a\uFFFD"));
}

// Each of the 256 bytes gives exactly one character. Bytes in 0x80–0x9F give symbols such as €
// (0x80) and Ÿ (0x9F). A byte the page leaves undefined, such as 0x81, gives the control character
// of the same value, which lets encoding return every byte.
TEST(Windows1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = DecodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(text[0xB7], QChar(0x00B7));
    EXPECT_EQ(EncodeWindows1252(text), all);
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    // Cyrillic, a character outside the basic plane (two UTF-16 units), then a.
    const QString text = QStringLiteral("\u0416") + QString::fromUcs4(U"\U0001F600") + u'a';
    // The emoji is two UTF-16 units but yields one '?', so encoding counts code points, not units.
    EXPECT_EQ(EncodeWindows1252(text), QByteArray("??a"));
}

TEST(CanEncode, OnlyWindows1252LacksCharacters)
{
    // U+0081 holds in 1252 because its undefined byte maps to it. A literal '?' also holds, so the
    // check cannot rest on finding '?' in the output. The Unicode encodings hold any text,
    // including characters outside the basic plane.
    const QString cyrillic = QStringLiteral("\u0416\u0443\u043A");
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const struct
    {
        QString text;
        TextEncoding encoding;
        bool holds;
    } cases[] = {
        {QStringLiteral("caf\u00E9 \u20AC \u0081"), TextEncoding::Windows1252, true},
        {QString(), TextEncoding::Windows1252, true},
        {QStringLiteral("?"), TextEncoding::Windows1252, true},
        {cyrillic, TextEncoding::Windows1252, false},
        {QStringLiteral("a") + emoji, TextEncoding::Windows1252, false},
        {cyrillic + emoji, TextEncoding::Utf8, true},
        {cyrillic + emoji, TextEncoding::Utf8Bom, true},
        {cyrillic + emoji, TextEncoding::Utf16LE, true},
        {cyrillic + emoji, TextEncoding::Utf16BE, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CanEncode(c.text, c.encoding), c.holds)
            << c.text.toStdString() << " " << int(c.encoding);
}

TEST(AnsiCodePage, FollowsTheLocaleCodeset)
{
    // The result depends on the machine's locale; either page is accepted, and é must then encode
    // as C3 A9 or as E9 to match.
    const int page = AnsiCodePage();
    EXPECT_TRUE(page == 65001 || page == 1252);
    EXPECT_EQ(AnsiEncoding(), page == 65001 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    EXPECT_EQ(EncodeAnsi(QStringLiteral("\u00E9")),
              page == 65001 ? QByteArray("\xC3\xA9") : QByteArray("\xE9"));
}

TEST(NormalizeLineBreaks, EveryKindBecomesCrLf)
{
    EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("a\r\nb\nc\rd")),
              QStringLiteral("a\r\nb\r\nc\r\nd"));
    // This reads as \n, a lone \r, \r\n and a lone \r, giving four breaks; \n followed by \r is
    // not taken as one pair.
    EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("\n\r\r\n\r")),
              QStringLiteral("\r\n\r\n\r\n\r\n"));
    // Text that is already CRLF passes unchanged.
    EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("\r\n\r\n")), QStringLiteral("\r\n\r\n"));
}

TEST(AsciiCase, OnlyAsciiLettersChange)
{
    const QString text = QStringLiteral("wal Off \u00E9\u00C9 \u0131 \u017F z[`@{");
    EXPECT_EQ(AsciiUpperCase(text), QStringLiteral("WAL OFF \u00E9\u00C9 \u0131 \u017F Z[`@{"));
    EXPECT_EQ(AsciiLowerCase(text), QStringLiteral("wal off \u00E9\u00C9 \u0131 \u017F z[`@{"));
}

TEST(TrimControl, RemovesBlanksAndControlCharactersAtBothEndsOnly)
{
    // Only the ends are trimmed: the inner space between a and b stays.
    EXPECT_EQ(TrimControl(QStringLiteral(" \t\r\n\x01 a b \x1F\x20")), QStringLiteral("a b"));
    EXPECT_EQ(TrimControl(QStringLiteral("\u00A0a\u00A0")), QStringLiteral("\u00A0a\u00A0"));
    // NUL counts as a control character, so three NULs trim to nothing.
    EXPECT_EQ(TrimControl(QString(3, QChar(0))), QString());
}

TEST(IsBlank, WhenNothingIsLeftOnceTrimmed)
{
    const std::pair<QString, bool> cases[] = {
        {QString(), true},
        {QStringLiteral(" \t\r\n\x01\x1F\x20"), true},
        {QString(3, QChar(0)), true},
        {QStringLiteral("\u00A0"), false},
        {QStringLiteral("  a "), false},
        {QStringLiteral("\r\n;"), false},
    };
    // The second check ties IsBlank to TrimControl for every case; "\r\n;" is not blank because
    // ';' survives trimming.
    for (const auto &[text, blank] : cases) {
        EXPECT_EQ(IsBlank(text), blank) << text.toStdString();
        EXPECT_EQ(TrimControl(text).isEmpty(), blank) << text.toStdString();
    }
}
