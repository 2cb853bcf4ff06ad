/*
 * Checks the memo editor's formatting controls: the style, colour and font buttons, alignment, the
 * three-step indent, bullets, tab stops and keyboard shortcuts. The MemoFormatting fixture opens
 * the editor on a small one-font RTF and reads block formats straight from the editor's document.
 * Its helpers firstIndent and offset turn a block's left margin and text indent into the first
 * line's position and the hanging offset. Most tests inspect only the editor; the bullet and
 * plain-mode tests also press OK and check what reaches the field.
 */
#include "test_memo_support.h"

#include "platform/rtf/Rtf.h"

#include <QTextDocument>

#include <QTest>
#include <QTextBlock>
#include <QTextList>

namespace {

// Adds RTF setup and block-format helpers to the memo window fixture.
class MemoFormatting : public MemoWindow
{
protected:
    // Wraps the text in a one-font Verdana RTF document and checks that it opened in RTF mode; a
    // "\\par" inside the text makes separate paragraphs.
    void startRtf(const QString &text = QStringLiteral("alpha beta"))
    {
        startWith(
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 %1}").arg(text));
        show();
        ASSERT_FALSE(memo().PlainText());
    }
    QTextBlockFormat blockFormat(int block = 0)
    {
        return memo().RichEdit1->document()->findBlockByNumber(block).blockFormat();
    }
    qreal firstIndent(int block = 0)
    {
        // The first line's position: for example, a left margin of 20 with a text indent of -20
        // gives 0, while offset gives 20, which is the hanging state.
        return blockFormat(block).leftMargin() + blockFormat(block).textIndent();
    }
    // Positive when the later lines of a paragraph hang to the right of its first line.
    qreal offset(int block = 0) { return -blockFormat(block).textIndent(); }
    bool bulleted(int block = 0)
    {
        return memo().RichEdit1->document()->findBlockByNumber(block).textList() != nullptr;
    }
    void key(int k, Qt::KeyboardModifiers mods)
    {
        QTest::keyClick(memo().RichEdit1, Qt::Key(k), mods);
    }
};

TEST_F(MemoFormatting, BoldTogglesOnAndOff)
{
    startRtf();
    // Selects "alpha"; position 6, in "beta", must stay unbolded.
    select(0, 5);
    memo().btnBold->click();
    EXPECT_GE(formatAt(0).fontWeight(), QFont::Bold);
    // Comparing against DemiBold counts any weight below it as not bold.
    EXPECT_LT(formatAt(6).fontWeight(), QFont::DemiBold);
    memo().btnBold->click();
    EXPECT_LT(formatAt(0).fontWeight(), QFont::DemiBold);
}

TEST_F(MemoFormatting, StylesKeepEachOther)
{
    startRtf();
    select(0, 5);
    memo().btnItalics->click();
    memo().btnUnderline->click();
    memo().btnStrikeOut->click();
    // Turning italics off again must leave underline and strikeout in place.
    memo().btnItalics->click();
    EXPECT_FALSE(formatAt(2).fontItalic());
    EXPECT_TRUE(formatAt(2).fontUnderline());
    EXPECT_TRUE(formatAt(2).fontStrikeOut());
}

TEST_F(MemoFormatting, NothingSelectedChangesNothing)
{
    startRtf();
    // With an empty selection at position 3, no button changes any format and no message appears.
    select(3, 3);
    const QString before = memo().RichEdit1->document()->toHtml();
    memo().btnBold->click();
    memo().btnRed->click();
    memo().btnCourier12->click();
    EXPECT_EQ(memo().RichEdit1->document()->toHtml(), before);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(MemoFormatting, ColourTogglesGoThroughBlack)
{
    startRtf();
    select(0, 5);
    memo().btnRed->click();
    // Red toggles back to black on a second press; another colour pressed over red replaces it
    // directly, and green pressed twice ends in black.
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(170, 0, 0));
    memo().btnRed->click();
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 0));
    memo().btnRed->click();
    memo().btnBlue->click();
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 192));
    memo().btnGreen->click();
    memo().btnGreen->click();
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 0));
}

TEST_F(MemoFormatting, CourierKeepsStyles)
{
    startRtf();
    select(0, 5);
    memo().btnBold->click();
    memo().btnCourier12->click();
    EXPECT_EQ(formatAt(1).fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_EQ(formatAt(1).fontPointSize(), 12);
    EXPECT_GE(formatAt(1).fontWeight(), QFont::Bold);
}

TEST_F(MemoFormatting, StandardTextResetsAllTextAndKeepsTheCaret)
{
    startRtf();
    select(0, 5);
    memo().btnBold->click();
    memo().btnRed->click();
    memo().btnCourier12->click();
    select(7, 7);
    memo().btnStdText->click();
    const QTextCharFormat f = formatAt(0);
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Verdana");
    EXPECT_EQ(f.fontPointSize(), 10);
    EXPECT_LT(f.fontWeight(), QFont::DemiBold);
    EXPECT_EQ(f.foreground().color(), QColor(0, 0, 0));
    // Standard text resets the whole document to Verdana 10 black, and the caret stays at 7 with
    // nothing selected.
    EXPECT_EQ(memo().RichEdit1->textCursor().position(), 7);
    EXPECT_FALSE(memo().RichEdit1->textCursor().hasSelection());
}

TEST_F(MemoFormatting, AlignmentOfSelectedParagraphs)
{
    startRtf(QStringLiteral("one\\par two\\par three"));
    // The selection touches the second and third paragraphs but not the first, and only touched
    // paragraphs change alignment.
    select(5, 9);   // "wo" .. "th"
    memo().btnAlignCenter->click();
    EXPECT_FALSE(blockFormat(0).alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(blockFormat(1).alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(blockFormat(2).alignment() & Qt::AlignHCenter);
    memo().btnAlignRight->click();
    EXPECT_TRUE(blockFormat(2).alignment() & Qt::AlignRight);
}

TEST_F(MemoFormatting, IndentCyclesThroughThreeStates)
{
    startRtf();
    memo().btnIndent->click();
    // Each press moves one step through the cycle: a first-line indent of 20, then a hanging
    // offset of 20, then neither.
    EXPECT_EQ(firstIndent(), 20);
    EXPECT_EQ(offset(), 0);
    memo().btnIndent->click();
    EXPECT_EQ(firstIndent(), 0);
    EXPECT_EQ(offset(), 20);
    memo().btnIndent->click();
    EXPECT_EQ(firstIndent(), 0);
    EXPECT_EQ(offset(), 0);
}

TEST_F(MemoFormatting, BulletsOnAndOffAndIndentOnABullet)
{
    startRtf();
    memo().btnIndent->click();   // first-line indent 20
    memo().btnBullets->click();
    EXPECT_TRUE(bulleted());
    // Bulleting an indented paragraph gives 10 and 10, that is a left margin of 20 with a text
    // indent of -10.
    EXPECT_EQ(firstIndent(), 10);
    EXPECT_EQ(offset(), 10);
    memo().btnBullets->click();
    EXPECT_FALSE(bulleted());
    EXPECT_EQ(firstIndent(), 0);
    EXPECT_EQ(offset(), 0);

    // Indent on a bulleted paragraph removes the bullet and moves to the hanging state with an
    // offset of 20.
    memo().btnBullets->click();
    memo().btnIndent->click();
    EXPECT_FALSE(bulleted());
    EXPECT_EQ(firstIndent(), 0);
    EXPECT_EQ(offset(), 20);
}

TEST_F(MemoFormatting, BulletsAndIndentsReachTheField)
{
    startRtf(QStringLiteral("one\\par two"));
    // Only the first paragraph is bulleted, and the second is indented with the caret inside it;
    // both must survive OK as RTF, the second with a first-line indent of 20.
    select(0, 1);
    memo().btnBullets->click();
    select(5, 5);
    memo().btnIndent->click();
    memo().btnOK->click();
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(stored().toString(), back));
    ASSERT_EQ(back.blockCount(), 2);
    EXPECT_NE(back.begin().textList(), nullptr);
    const QTextBlockFormat second = back.begin().next().blockFormat();
    EXPECT_EQ(back.begin().next().textList(), nullptr);
    EXPECT_EQ(second.leftMargin() + second.textIndent(), 20);
}

TEST_F(MemoFormatting, TabButtonWithoutSelectionInRtfModeShowsNotice)
{
    startRtf();
    select(2, 2);
    // In RTF mode the tab buttons need a selection; a bare caret gives an information notice and
    // sets no stops.
    memo().btnTabsWide->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "Please select text for which you want to apply tab "
                                   "settings.\r\nUse Ctrl-A for Select All.");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtInformation);
    EXPECT_TRUE(blockFormat().tabPositions().isEmpty());
}

TEST_F(MemoFormatting, TabButtonInRtfModeSetsSelectedParagraphsOnly)
{
    startRtf(QStringLiteral("one\\par two"));
    select(0, 2);
    memo().btnTabsXWide->click();
    const QList<QTextOption::Tab> tabs = blockFormat(0).tabPositions();
    ASSERT_EQ(tabs.size(), 7);
    // The extra-wide stops come every 144, seven of them from 144 to 1008; the second paragraph
    // lies outside the selection and gets none.
    const qreal expected[] = {144, 288, 432, 576, 720, 864, 1008};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(tabs[i].position, expected[i]);
    EXPECT_TRUE(blockFormat(1).tabPositions().isEmpty());
}

TEST_F(MemoFormatting, TabButtonInPlainModeSetsEveryParagraph)
{
    startWith(QStringLiteral("one\r\ntwo"));
    show();
    // Plain mode needs no selection: every paragraph gets seven narrow stops, the seventh at 168,
    // that is one every 24.
    memo().btnTabsNarrow->click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(blockFormat(0).tabPositions().size(), 7);
    ASSERT_EQ(blockFormat(1).tabPositions().size(), 7);
    EXPECT_EQ(blockFormat(1).tabPositions().at(6).position, 168);
}

TEST_F(MemoFormatting, KeysToggleFormatting)
{
    startRtf();
    select(0, 5);
    // Ctrl+Shift+B sets blue, not bold; Ctrl+B alone sets bold.
    key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 192));
    EXPECT_LT(formatAt(0).fontWeight(), QFont::DemiBold);
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_GE(formatAt(0).fontWeight(), QFont::Bold);
    // FormKeyDown returns false for Ctrl+Alt+B and for Shift+B, and the checks after it show that
    // neither changed bold or colour.
    EXPECT_FALSE(memo().FormKeyDown(Qt::Key_B, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_FALSE(memo().FormKeyDown(Qt::Key_B, Qt::ShiftModifier));
    EXPECT_GE(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(0).foreground().color(), QColor(0, 0, 0));
    key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(formatAt(0).fontItalic());
    key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(formatAt(0).fontItalic());
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(170, 0, 0));
    EXPECT_EQ(editorText(), "alpha beta");   // neither Ctrl+K nor Ctrl+I changed the text
}

TEST_F(MemoFormatting, CtrlAAndKeysWorkInPlainModeWithoutReachingTheField)
{
    startWith(QStringLiteral("plain text"));
    show();
    // Ctrl+A selects everything in plain mode so that Ctrl+U can underline it; OK stores only the
    // plain text, with no underline.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(formatAt(3).fontUnderline());
    memo().btnOK->click();
    EXPECT_EQ(stored().toString(), "plain text");
}

} // namespace
