#include "editors/MemoText.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassifyMemoText, RecognisesRtfAfterTrimming)
{
    const MemoTextClass c = ClassifyMemoText("\r\n \t{\\rtf1 {\\b x}}\r\n  ");
    EXPECT_EQ(c.Kind, TMemoTextKind::mtkRtf);
    EXPECT_EQ(c.TrimmedLength, 14);
}

TEST(ClassifyMemoText, OtherCaseOrMissingFinalBraceIsPlain)
{
    EXPECT_EQ(ClassifyMemoText("{\\RTF1 x}").Kind, TMemoTextKind::mtkPlain);
    EXPECT_EQ(ClassifyMemoText("{\\rtf1 x} y").Kind, TMemoTextKind::mtkPlain);
    EXPECT_EQ(ClassifyMemoText("{\\rtf").Kind, TMemoTextKind::mtkPlain);
    EXPECT_EQ(ClassifyMemoText("").Kind, TMemoTextKind::mtkPlain);
}

TEST(ClassifyMemoText, EscapedBracesCountToo)
{
    EXPECT_EQ(ClassifyMemoText("{\\rtf1 a \\{ b}").Kind, TMemoTextKind::mtkUnbalancedRtf);
    EXPECT_EQ(ClassifyMemoText("{\\rtf1 a \\{ \\} b}").Kind, TMemoTextKind::mtkRtf);
}

TEST(ClassifyMemoText, LengthCountsTheTrimmedText)
{
    EXPECT_EQ(ClassifyMemoText("  abc").TrimmedLength, 3);
    EXPECT_EQ(ClassifyMemoText(" \r\n\t ").TrimmedLength, 0);
    EXPECT_EQ(ClassifyMemoText(QString::fromUtf8("\xF0\x9F\x98\x80")).TrimmedLength, 2);
}

} // namespace
