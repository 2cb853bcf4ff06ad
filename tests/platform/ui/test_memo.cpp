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

namespace {

struct KeptCase
{
    const char *name;
    QString inserted;
    int lines; // of the document
};

void PrintTo(const KeptCase &c, std::ostream *os)
{
    *os << c.name;
}

class MemoProgramText : public ::testing::TestWithParam<KeptCase>
{
};

} // namespace

// Text the program inserts joins its lines by CR LF; a CR or LF alone belongs
// to a name and must come back from Text() as it went in.
TEST_P(MemoProgramText, OnlyCrLfBreaksALineAndALoneCrOrLfStaysItself)
{
    const KeptCase &c = GetParam();
    TMemo memo;
    memo.SetText("SELECT  FROM t");
    memo.SetSelection(7, 0);
    memo.SetSelText(c.inserted, TLoneBreaks::StayInText);
    EXPECT_EQ(memo.Text(), "SELECT " + c.inserted + " FROM t");
    EXPECT_EQ(memo.document()->blockCount(), c.lines);
    // One text position per kept character: the caret and selections agree.
    EXPECT_EQ(memo.SelStart(), 7 + c.inserted.size());
    memo.SetSelection(7, int(c.inserted.size()));
    EXPECT_EQ(memo.SelText(), c.inserted);
    EXPECT_EQ(memo.SelLength(), c.inserted.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoProgramText,
                         ::testing::Values(KeptCase{"Lf", "\"a\nb\"", 1},
                                           KeptCase{"Cr", "\"a\rb\"", 1},
                                           KeptCase{"CrLf", "\"a\r\nb\"", 2},
                                           KeptCase{"LfThenCr", "\"a\n\rb\"", 1},
                                           KeptCase{"CrBeforeCrLf", "\"a\r\r\nb\"", 2},
                                           KeptCase{"LfBeforeCrLf", "a\n\r\nb", 2},
                                           KeptCase{"OnlyBreaks", "\n\r\n\r", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Memo, UsersTextKeepsEveryBreakKindAsALineBreak)
{
    TMemo memo;
    memo.SetSelText("a\nb\rc", TLoneBreaks::BreakLines);
    EXPECT_EQ(memo.Text(), "a\r\nb\r\nc");
    QGuiApplication::clipboard()->setText("d\ne");
    memo.paste();
    EXPECT_EQ(memo.Text(), "a\r\nb\r\ncd\r\ne");
}

// The picture a user loads, types or pastes is a character like any other,
// also right behind a kept break.
TEST(Memo, APictureFromTheUserIsNoKeptBreak)
{
    const QString lf(QChar(0x240A));
    const QString cr(QChar(0x240D));
    TMemo memo;
    memo.show();
    memo.setFocus();
    memo.SetText("x" + lf);
    EXPECT_EQ(memo.Text(), "x" + lf);
    memo.moveCursor(QTextCursor::End);
    memo.SetSelText("\n", TLoneBreaks::StayInText);
    memo.SetSelText(cr);
    memo.SetSelText("\r", TLoneBreaks::StayInText);
    QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, lf, Qt::NoModifier);
    memo.SetSelText("\n", TLoneBreaks::StayInText);
    QGuiApplication::clipboard()->setText(cr);
    memo.paste();
    EXPECT_EQ(memo.Text(), "x" + lf + "\n" + cr + "\r" + lf + "\n" + cr);
}

TEST(Memo, AKeptBreakIsShownAsItsPictureCopiedAsItselfAndUndoneWithItsInsertion)
{
    TMemo memo;
    memo.SetText("SELECT ");
    memo.moveCursor(QTextCursor::End);
    memo.SetSelText("\"a\nb\" ", TLoneBreaks::StayInText);
    EXPECT_EQ(memo.document()->toPlainText(), QString("SELECT \"a") + QChar(0x240A) + "b\" ");
    memo.selectAll();
    memo.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "SELECT \"a\nb\" ");
    memo.undo();
    EXPECT_EQ(memo.Text(), "SELECT ");
}

// A text of megabytes is read a piece at a time, with a turn of the window
// between pieces. Every character that the reading treats apart stands at
// each place where a piece could end (around every multiple of 65,536
// document positions): what comes back is the text, whole.
TEST(Memo, ALongTextIsReadInPiecesWithATurnBetweenThemAndComesBackWhole)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // What stands at document positions p - 1 and p, as the program inserts
    // it: a CR LF is one line break of the document, a lone CR or LF a kept
    // one; a line separator reads back as a line break.
    const QString aroundEnds[] = {"\r\n\r\n", "\n\r",  emoji, QString(Nbsp) + LineSep,
                                  "\r\r\n",   "\r\n\n"};
    QString inserted;
    QString expected;
    int position = 0; // in the document, where a line break is one character
    for (int end = 65536, kind = 0; end <= 24 * 65536; end += 65536, ++kind) {
        while (position < end - 1) {
            const QString filler = position % 80 == 79 ? QString("\r\n") : QString("x");
            inserted += filler;
            expected += filler;
            ++position;
        }
        QString pair = aroundEnds[kind % std::size(aroundEnds)];
        inserted += pair;
        expected += pair.replace(LineSep, QString("\r\n"));
        position += 2;
    }
    inserted += "x";
    expected += "x";
    TMemo memo;
    memo.SetSelText(inserted, TLoneBreaks::StayInText);

    int turns = 0;
    const QString text = memo.Text([&turns] { ++turns; });
    ASSERT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
    EXPECT_GE(turns, 2) << "no turn between the pieces";
    EXPECT_TRUE(memo.Text() == expected);
    // A selection is read from where it starts.
    memo.SetSelection(7, int(expected.size()) - 14);
    EXPECT_TRUE(memo.SelText() == expected.mid(7, expected.size() - 14));
}
