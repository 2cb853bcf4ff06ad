/*
 * Unit tests of the memo text helpers, with no window. ClassifyMemoText trims the blanks at both
 * ends, judges the rest as plain text, RTF or RTF with unbalanced braces, and reports the trimmed
 * length. TrimmedMemoValue trims a stored value while keeping its type, and for bytes their
 * encoding.
 */
#include "editors/MemoText.h"
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassifyMemoText, RecognisesRtfAfterTrimming)
{
    const MemoTextClass c = ClassifyMemoText("\r\n \t{\\rtf1 {\\b x}}\r\n  ");
    EXPECT_EQ(c.Kind, TMemoTextKind::mtkRtf);
    // Trimming leaves "{\rtf1 {\b x}}", which is 14 characters.
    EXPECT_EQ(c.TrimmedLength, 14);
}

TEST(ClassifyMemoText, OtherCaseOrMissingFinalBraceIsPlain)
{
    // The prefix is matched case by case, the trimmed text must end in the closing brace, and a
    // prefix alone or an empty text is plain.
    EXPECT_EQ(ClassifyMemoText("{\\RTF1 x}").Kind, TMemoTextKind::mtkPlain);
    EXPECT_EQ(ClassifyMemoText("{\\rtf1 x} y").Kind, TMemoTextKind::mtkPlain);
    EXPECT_EQ(ClassifyMemoText("{\\rtf").Kind, TMemoTextKind::mtkPlain);
    EXPECT_EQ(ClassifyMemoText("").Kind, TMemoTextKind::mtkPlain);
}

TEST(ClassifyMemoText, EscapedBracesCountToo)
{
    // A backslash-escaped brace still counts toward the balance: one extra escaped { unbalances
    // the text, and a matching escaped } restores it.
    EXPECT_EQ(ClassifyMemoText("{\\rtf1 a \\{ b}").Kind, TMemoTextKind::mtkUnbalancedRtf);
    EXPECT_EQ(ClassifyMemoText("{\\rtf1 a \\{ \\} b}").Kind, TMemoTextKind::mtkRtf);
}

TEST(ClassifyMemoText, LengthCountsTheTrimmedText)
{
    EXPECT_EQ(ClassifyMemoText("  abc").TrimmedLength, 3);
    EXPECT_EQ(ClassifyMemoText(" \r\n\t ").TrimmedLength, 0);
    // These four UTF-8 bytes make one character that is counted as 2 UTF-16 units.
    EXPECT_EQ(ClassifyMemoText(QString::fromUtf8("\xF0\x9F\x98\x80")).TrimmedLength, 2);
}

// OK keeps an unchanged memo as stored, trimmed as the editor's text would
// be: a text stays a text, bytes stay bytes in their own encoding.
TEST(TrimmedMemoValue, TrimsTheEndsInTheValuesOwnForm)
{
    const QByteArray u16le = QByteArray("\xFF\xFE", 2);
    const QByteArray u16be = QByteArray("\xFE\xFF", 2);
    const struct
    {
        const char *name;
        QVariant value, trimmed;
    } cases[] = {
        {"text", QStringLiteral("\r\n {\\rtf1 x}\r\n\t"), QStringLiteral("{\\rtf1 x}")},
        {"text without blanks at its ends", QStringLiteral("a \n b"), QStringLiteral("a \n b")},
        {"bytes", QByteArray("\r\n{\\rtf1 \xe9}\r\n\0", 12), QByteArray("{\\rtf1 \xe9}")},
        {"UTF-8 behind its mark", QByteArray("\xEF\xBB\xBF \xC3\xA9\n"),
         QByteArray("\xEF\xBB\xBF\xC3\xA9")},
        {"UTF-16 LE behind its mark", EncodeText(" x \r\n", TextEncoding::Utf16LE),
         EncodeText("x", TextEncoding::Utf16LE)},
        {"UTF-16 BE behind its mark", EncodeText("\ty\t", TextEncoding::Utf16BE),
         EncodeText("y", TextEncoding::Utf16BE)},
        // U+0120 and U+2000 have a byte of 0x20 but are no blanks.
        {"UTF-16 units with a blank's byte", u16le + QByteArray("\x20\x01\x41\x00\x20\x00", 6),
         u16le + QByteArray("\x20\x01\x41\x00", 4)},
        {"UTF-16 BE units with a blank's byte", u16be + QByteArray("\x00\x20\x20\x00", 4),
         u16be + QByteArray("\x20\x00", 2)},
        {"UTF-16 with an odd last byte", u16le + QByteArray(" \0x\0\x41", 5),
         u16le + QByteArray("x\0\x41", 3)},
        {"only blanks", QByteArray(" \r\n"), QByteArray()},
        {"NULL", QVariant(), QVariant()},
    };
    for (const auto &c : cases) {
        const QVariant trimmed = TrimmedMemoValue(c.value);
        // The type is checked on its own, so a text must stay a QString, bytes a QByteArray and
        // NULL an invalid QVariant.
        EXPECT_EQ(trimmed.typeId(), c.trimmed.typeId()) << c.name;
        EXPECT_EQ(trimmed, c.trimmed) << c.name;
    }
}

} // namespace
