#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePageDecoder, DecodesWhatThePageDefinesAndMarksTheRest)
{
    const struct
    {
        const char *name;
        int codePage;
        QByteArray bytes;
        const char *text; // UTF-8
    } cases[] = {
        {"Cyrillic", 1251, "\xd3\xd5\xc2\xc0\xcb\xc0", "УХВАЛА"},
        {"GBK", 936, "\xd3\xa1\xcb\xa2", "印刷"},
        {"Thai", 874, "\xca\xc7\xd1\xca\xb4\xd5", "สวัสดี"},
        {"a byte Greek leaves undefined", 1253,
         "a\xaa"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"a lead byte without its trail", 936, "x\xd3", "x\xEF\xBF\xBD"},
        {"a lead byte before a blank", 936, "\xd3 a", "\xEF\xBF\xBD a"},
        // The page composes a letter with a following accent, so it holds
        // the last letter back until the end of the input.
        {"the last letter of a composing page", 1258, "Vi\xea", "Viê"},
        {"Windows-1252, its undefined bytes too", 1252, "\x80\x81", "€\xC2\x81"},
        {"UTF-8", 65001, "caf\xc3\xa9", "café"},
        {"a page the C library does not know: 1252", 4242, "caf\xe9", "café"},
    };
    for (const auto &c : cases) {
        CodePageDecoder decoder(c.codePage);
        EXPECT_EQ(decoder.Decode(c.bytes).toStdString(), c.text) << c.name;
        // Opened once, the decoder serves again with nothing left over.
        EXPECT_EQ(decoder.Decode(c.bytes).toStdString(), c.text) << c.name << ", again";
    }
}

TEST(CodePageDecoder, KnowsTheLeadBytesOfDoubleBytePages)
{
    const struct
    {
        int codePage;
        unsigned char lead, other;
    } cases[] = {
        {932, 0x83, 0xA6}, // 0xA6: a half-width katakana of one byte
        {936, 0xD3, 0x41}, // 0x41: "A"
        {949, 0xC7, 0x20}, {950, 0xA4, 0x7E}, {1361, 0x88, 0x30},
    };
    for (const auto &c : cases) {
        CodePageDecoder decoder(c.codePage);
        EXPECT_TRUE(decoder.IsLeadByte(c.lead)) << c.codePage;
        EXPECT_FALSE(decoder.IsLeadByte(c.other)) << c.codePage;
    }
    for (int singleByte : {1251, 1252, 874, 65001}) {
        CodePageDecoder decoder(singleByte);
        for (int b = 0; b < 256; ++b)
            ASSERT_FALSE(decoder.IsLeadByte(static_cast<unsigned char>(b))) << singleByte;
    }
}

} // namespace
