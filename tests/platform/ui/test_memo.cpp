#include "platform/ui/Memo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

const QChar Nbsp(0x00A0);
const QChar LineSep(0x2028);
const QChar ParaSep(0x2029);

struct BreakCase
{
    const char *name;
    QString given;
    QString text; // Text() afterwards
};

class MemoLineBreaks : public ::testing::TestWithParam<BreakCase>
{
};

} // namespace

TEST_P(MemoLineBreaks, EveryBreakKindBecomesOneLineReadBackAsCrLf)
{
    const BreakCase &c = GetParam();
    TMemo memo;
    memo.SetText(c.given);
    EXPECT_EQ(memo.Text(), c.text);
    memo.SetSelStart(c.text.size());
    EXPECT_EQ(memo.SelStart(), c.text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoLineBreaks,
    ::testing::Values(BreakCase{"Empty", "", ""}, BreakCase{"CrLf", "a\r\nb", "a\r\nb"},
                      BreakCase{"LfAlone", "a\nb\n", "a\r\nb\r\n"},
                      BreakCase{"CrAlone", "a\rb", "a\r\nb"},
                      BreakCase{"CrThenCrLf", "a\r\r\nb", "a\r\n\r\nb"},
                      BreakCase{"LfThenCr", "a\n\rb", "a\r\n\r\nb"},
                      BreakCase{"ParagraphSeparator", QString("a") + ParaSep + "b", "a\r\nb"},
                      // Kept in its line by the editor, but a line break of the text all the same.
                      BreakCase{"LineSeparator", QString("a") + LineSep + "b", "a\r\nb"},
                      BreakCase{"TrailingBlankLines", "x\r\n\r\n", "x\r\n\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Memo, KeepsNonBreakingSpacesInTextAndSelection)
{
    TMemo memo;
    const QString text = QString("a") + Nbsp + "b\r\nc" + Nbsp;
    memo.SetText(text);
    EXPECT_EQ(memo.Text(), text);
    memo.SetSelection(0, 6);
    EXPECT_EQ(memo.SelText(), QString("a") + Nbsp + "b\r\nc");
}

TEST(Memo, CopyKeepsNonBreakingSpaces)
{
    TMemo memo;
    memo.SetText(QString("x") + Nbsp + "y\r\nz");
    memo.selectAll();
    memo.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("x") + Nbsp + "y\nz");
}

TEST(Memo, PositionsCountABreakAsTwoCharacters)
{
    TMemo memo;
    memo.SetText("ab\r\ncd\r\n\r\nef");
    // "cd" starts at 4, "ef" at 10.
    memo.SetSelection(4, 2);
    EXPECT_EQ(memo.SelStart(), 4);
    EXPECT_EQ(memo.SelLength(), 2);
    EXPECT_EQ(memo.SelText(), "cd");

    memo.SetSelection(1, 4); // "b", the break, "c"
    EXPECT_EQ(memo.SelText(), "b\r\nc");
    EXPECT_EQ(memo.SelLength(), 4);

    memo.SetSelStart(10);
    EXPECT_EQ(memo.SelStart(), 10);
    EXPECT_EQ(memo.SelLength(), 0);
    EXPECT_EQ(memo.textCursor().block().text(), "ef");

    // A position inside a CR LF pair stands on the break; beyond the end, at the end.
    memo.SetSelStart(3);
    EXPECT_EQ(memo.SelStart(), 2);
    memo.SetSelStart(99);
    EXPECT_EQ(memo.SelStart(), 12);

    for (int doc = 0; doc <= 8; ++doc)
        EXPECT_EQ(memo.TextToDoc(memo.DocToText(doc)), doc) << doc;
}

TEST(Memo, SetSelLengthKeepsTheStartAndSetSelTextReplacesTheSelection)
{
    TMemo memo;
    memo.SetText("one two three");
    memo.SetSelStart(4);
    memo.SetSelLength(3);
    EXPECT_EQ(memo.SelText(), "two");
    memo.SetSelText("2\r\n2");
    EXPECT_EQ(memo.Text(), "one 2\r\n2 three");
    EXPECT_EQ(memo.SelStart(), 8);
    EXPECT_EQ(memo.document()->blockCount(), 2);
}

TEST(Memo, TypedLinesAreCrLfLines)
{
    TMemo memo;
    memo.show();
    memo.setFocus();
    memo.SetText("");
    QTest::keyClicks(&memo, "ab");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "c");
    // Shift+Enter: the editor's own line separator, still a line of the text.
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, "d");
    EXPECT_EQ(memo.Text(), "ab\r\nc\r\nd");
    EXPECT_EQ(memo.SelStart(), 8);
    memo.SetSelection(5, 3);
    EXPECT_EQ(memo.SelText(), "\r\nd");
}

TEST(Memo, WordWrapSwitchesTheScrollBars)
{
    TMemo memo;
    EXPECT_TRUE(memo.WordWrap());
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    memo.SetWordWrap(false);
    EXPECT_FALSE(memo.WordWrap());
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    memo.SetWordWrap(true);
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(Memo, SignalsKeyAndMouseReleases)
{
    TMemo memo;
    memo.show();
    QSignalSpy keys(&memo, &TMemo::keyReleased);
    QSignalSpy mouse(&memo, &TMemo::mouseReleased);
    QTest::keyClick(&memo, Qt::Key_A);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton);
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(mouse.count(), 1);
}
