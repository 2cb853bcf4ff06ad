/*
 * Checks the conversion between UTF-16 code units and stored bytes. Each Form gives units, the
 * bytes they must become and whether those bytes hold an unpaired surrogate; an unpaired surrogate
 * becomes its own three-byte sequence so every unit comes back, while a pair becomes one four-byte
 * sequence. Bytes that are no valid UTF-8 read back as replacement characters.
 */
#include "platform/db/StoredText.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Uppercase hex pairs split by spaces, the form the bytes column of Forms is written in.
std::string Hex(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).toHex(' ').toUpper().toStdString();
}

// Code units, the bytes that keep them, and whether those hold a surrogate
// without its other half.
struct Form
{
    std::u16string units;
    const char *bytes;
    bool lone;
};

const Form Forms[] = {
    {u"", "", false},
    {u"plain", "70 6C 61 69 6E", false},
    {u"\u00e9\u20ac", "C3 A9 E2 82 AC", false},
    {u"\uffff\ud7ff\ue000", "EF BF BF ED 9F BF EE 80 80", false},
    {{char16_t(0xD83D), char16_t(0xDE00)}, "F0 9F 98 80", false},
    {{u'a', char16_t(0xD800), u'b'}, "61 ED A0 80 62", true},
    {{char16_t(0xDBFF)}, "ED AF BF", true},
    {{u'a', char16_t(0xDC00)}, "61 ED B0 80", true},
    {{char16_t(0xDFFF), char16_t(0xD800)}, "ED BF BF ED A0 80", true},
    {{char16_t(0xD800), char16_t(0xD83D), char16_t(0xDE00)}, "ED A0 80 F0 9F 98 80", true},
};

} // namespace

TEST(StoredText, EveryCodeUnitGoesIntoTheBytesAndBack)
{
    // The buffer is reused: what an earlier text left there does not count.
    std::string buffer = "left over from before";
    for (const Form &f : Forms) {
        SCOPED_TRACE(f.bytes);
        // Taken into its own string before the next pass writes into the same buffer again.
        const std::string bytes(Utf16AsUtf8(buffer, f.units.data(), f.units.size()));
        EXPECT_EQ(Hex(bytes), f.bytes);
        EXPECT_EQ(HoldsLoneSurrogate(bytes.data(), bytes.size()), f.lone);
        EXPECT_EQ(Utf16Units(bytes.data(), bytes.size()), f.units);
        // Well-formed texts give plain UTF-8, as Qt writes it.
        if (!f.lone) {
            EXPECT_EQ(bytes, QString::fromStdU16String(f.units).toUtf8().toStdString());
        }
    }
}

TEST(StoredText, BytesThatAreNoSuchTextGiveReplacementCharacters)
{
    // One replacement character per byte that cannot be read, as the counts show: two bytes give
    // two, four give four, and a valid byte keeps its character.
    const std::pair<QByteArray, std::u16string> cases[] = {
        {QByteArray::fromHex("ff41"), u"\ufffdA"},
        {QByteArray::fromHex("c0af"), u"\ufffd\ufffd"},
        {QByteArray::fromHex("e080af"), u"\ufffd\ufffd\ufffd"},
        {QByteArray::fromHex("e282"), u"\ufffd\ufffd"},
        {QByteArray::fromHex("f4908080"), u"\ufffd\ufffd\ufffd\ufffd"},
    };
    for (const auto &[bytes, units] : cases)
        EXPECT_EQ(Utf16Units(bytes.constData(), size_t(bytes.size())), units)
            << bytes.toHex().toStdString();
}
