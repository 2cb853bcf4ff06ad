/*
 * Tests the RTF reader and writer: documents are built with a cursor, written with WriteRtf, read
 * back with ReadRtf into a second document, and their text and character and paragraph formats
 * compared. Other tests feed hand-written RTF, including input from other writers, malformed input
 * and input that is not RTF, and check what ReadRtf returns and what it leaves in the document.
 * Further tests cover the undo stack after a read, brace balance in written output, the cap on tab
 * stops and how the written size grows with the document. The small helpers below are shared by
 * all the tests.
 */
#include "platform/rtf/Rtf.h"
#include "RtfSamples.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives each run an explicit font family and point size, so a round trip has a font to write and
// the tests have one to compare.
QTextCharFormat Chars(const QString &family, qreal size)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(size);
    return f;
}

// QTextCursor::charFormat reports the character before the cursor, so the cursor goes to position
// + 1 to read the character at position; in "boldmixedplain", FormatAt(back, 4) reads the 'm' of
// "mixed". The cursor only reads, which is why the const_cast is harmless here.
QTextCharFormat FormatAt(const QTextDocument &doc, int position)
{
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(position + 1);
    return c.charFormat();
}

// Returns an empty string when no family is set, so a missing family fails a comparison instead of
// touching an empty list.
QString Family(const QTextCharFormat &f)
{
    const QStringList list = f.fontFamilies().toStringList();
    return list.isEmpty() ? QString() : list.first();
}

// EXPECT rather than ASSERT lets the caller go on checking the document even when the output looks
// wrong.
QTextDocument *RoundTrip(const QTextDocument &doc, QTextDocument &into)
{
    const QString rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1")));
    EXPECT_TRUE(ReadRtf(rtf, into));
    return &into;
}

TEST(Rtf, CharacterFormatsSurviveRoundTrip)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold = Chars("Verdana", 10);
    bold.setFontWeight(QFont::Bold);
    c.insertText("bold", bold);
    QTextCharFormat mixed = Chars("Courier New", 12);
    mixed.setFontItalic(true);
    mixed.setFontUnderline(true);
    mixed.setFontStrikeOut(true);
    mixed.setForeground(QColor(170, 0, 0));
    c.insertText("mixed", mixed);
    c.insertText("plain", Chars("Verdana", 10.5));

    QTextDocument back;
    RoundTrip(doc, back);
    // Runs sit at offsets 0-3 ("bold"), 4-8 ("mixed") and 9-13 ("plain"), which are the positions
    // passed to FormatAt below.
    ASSERT_EQ(back.toPlainText(), QString("boldmixedplain"));
    const QTextCharFormat b = FormatAt(back, 0);
    EXPECT_EQ(Family(b), "Verdana");
    EXPECT_EQ(b.fontPointSize(), 10);
    // Checked as at least Bold rather than equal, so any bold weight the reader gives passes.
    EXPECT_GE(b.fontWeight(), QFont::Bold);
    EXPECT_FALSE(b.fontItalic());
    const QTextCharFormat m = FormatAt(back, 4);
    EXPECT_EQ(Family(m), "Courier New");
    EXPECT_EQ(m.fontPointSize(), 12);
    EXPECT_LT(m.fontWeight(), QFont::DemiBold);
    EXPECT_TRUE(m.fontItalic());
    EXPECT_TRUE(m.fontUnderline());
    EXPECT_TRUE(m.fontStrikeOut());
    EXPECT_EQ(m.foreground().color(), QColor(170, 0, 0));
    const QTextCharFormat p = FormatAt(back, 9);
    EXPECT_EQ(p.fontPointSize(), 10.5);
    // The plain run was given no colour, so a colour must not appear on it after the round trip.
    EXPECT_FALSE(p.hasProperty(QTextFormat::ForegroundBrush));
}

TEST(Rtf, SpecialCharactersAreEscapedAndReadBack)
{
    QTextDocument doc;
    // Covers a backslash, braces, a tab, Latin and euro letters, CJK, an emoji written as a
    // surrogate pair and a non-breaking space.
    const QString text = QString::fromUtf8("a\\b {c} \tÄ€ñ 日本 \xF0\x9F\x98\x80 x\u00A0y");
    QTextCursor(&doc).insertText(text, Chars("Verdana", 10));
    const QString rtf = WriteRtf(doc);
    // Every non-ASCII character must be escaped by the writer.
    for (const QChar ch : rtf)
        ASSERT_LT(ch.unicode(), 128) << "raw non-ASCII in the document";
    // A brace of the text is written as a hex escape, not as a backslash escape.
    EXPECT_TRUE(rtf.contains("\\'7bc\\'7d"));
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(rtf, back));
    // toRawText keeps the non-breaking space, which toPlainText would turn into a plain space.
    EXPECT_EQ(back.toRawText(), text);
}

TEST(Rtf, ParagraphFormatsSurviveRoundTrip)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText("centred", Chars("Verdana", 10));
    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignRight);
    indented.setLeftMargin(20);
    indented.setTextIndent(-20);
    indented.setTabPositions({QTextOption::Tab(24, QTextOption::LeftTab),
                              QTextOption::Tab(48, QTextOption::LeftTab)});
    c.insertBlock(indented);
    c.insertText("hanging\tcol", Chars("Verdana", 10));
    QTextBlockFormat plain;
    c.insertBlock(plain);
    c.insertText("one", Chars("Verdana", 10));
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    c.insertBlock();
    c.insertText("two", Chars("Verdana", 10));
    c.insertBlock(plain);
    // The new block can stay in the list after insertBlock, so it is removed explicitly to leave
    // "end" as a plain paragraph.
    if (c.block().textList())
        c.block().textList()->remove(c.block());
    c.insertText("end", Chars("Verdana", 10));

    QTextDocument back;
    RoundTrip(doc, back);
    ASSERT_EQ(back.blockCount(), 5);
    QTextBlock b = back.begin();
    EXPECT_EQ(b.text(), "centred");
    EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignHCenter);
    b = b.next();
    EXPECT_EQ(b.text(), "hanging\tcol");
    EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignRight);
    EXPECT_EQ(b.blockFormat().leftMargin(), 20);
    EXPECT_EQ(b.blockFormat().textIndent(), -20);
    ASSERT_EQ(b.blockFormat().tabPositions().size(), 2);
    EXPECT_EQ(b.blockFormat().tabPositions().at(1).position, 48);
    EXPECT_EQ(b.textList(), nullptr);
    b = b.next();
    EXPECT_EQ(b.text(), "one");
    ASSERT_NE(b.textList(), nullptr);
    b = b.next();
    EXPECT_EQ(b.text(), "two");
    EXPECT_NE(b.textList(), nullptr);
    // The tab stops of "hanging" must not carry over into later paragraphs.
    EXPECT_EQ(b.blockFormat().tabPositions().size(), 0);
    b = b.next();
    EXPECT_EQ(b.text(), "end");
    EXPECT_EQ(b.textList(), nullptr);
}

TEST(Rtf, ReadsCommonRtfFromOtherWriters)
{
    const QString rtf = QStringLiteral(
        "\r\n  {\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue192;}\r\n"
        "{\\*\\generator Riched20 10.0.19041}{\\info{\\author Someone}}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 Gr\\'fc\\'dfe \\b fett\\b0  "
        "\\cf1\\i blau\\cf0\\i0\\par\r\n"
        "{\\*\\unknowndest skipped text}\\f1\\fs28 Zeile\\u8364?\\par\r\n}\r\n");
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(doc.begin().text(), QString::fromUtf8("Grüße fett blau"));
    EXPECT_EQ(doc.begin().next().text(), QString::fromUtf8("Zeile€"));
    // "Grüße " fills offsets 0-5, so "fett" starts at 6, and "blau" starts at 11 after "fett" and
    // a space.
    const QTextCharFormat fett = FormatAt(doc, 6);
    EXPECT_GE(fett.fontWeight(), QFont::Bold);
    EXPECT_EQ(Family(fett), "Arial");
    // \fs22 is in half-points, so it gives 11 pt; the \fs28 below gives 14.
    EXPECT_EQ(fett.fontPointSize(), 11);
    const QTextCharFormat blau = FormatAt(doc, 11);
    EXPECT_TRUE(blau.fontItalic());
    EXPECT_EQ(blau.foreground().color(), QColor(0, 0, 192));
    // The first block holds 15 characters and its separator takes offset 15, so "Zeile" starts at
    // 16.
    const QTextCharFormat zeile = FormatAt(doc, 16);
    EXPECT_EQ(Family(zeile), "Times New Roman");
    EXPECT_EQ(zeile.fontPointSize(), 14);
}

TEST(Rtf, MalformedInputReadsAsFarAsItGoes)
{
    QTextDocument doc;
    EXPECT_TRUE(ReadRtf("{\\rtf1 abc {\\b def", doc));
    EXPECT_EQ(doc.toPlainText(), "abc def");
    EXPECT_TRUE(ReadRtf("{\\rtf1 x}}}} y\\", doc));
    EXPECT_EQ(doc.toPlainText(), "x y");
    EXPECT_TRUE(ReadRtf("{\\rtf1 a\\'4 b\\u\\u-4000000000000 c\\fs-5 d}", doc));
    EXPECT_TRUE(doc.toPlainText().startsWith("a"));
    EXPECT_TRUE(ReadRtf("{\\rtf1{\\colortbl;\\red300;}\\cf9 e}", doc));
    EXPECT_EQ(doc.toPlainText(), "e");
}

TEST(Rtf, NonRtfLeavesTheDocumentUntouched)
{
    QTextDocument doc;
    doc.setPlainText("kept");
    // Input that does not begin with {\rtf returns false, even when {\rtf1 appears later in it.
    EXPECT_FALSE(ReadRtf("plain {\\rtf1}", doc));
    EXPECT_FALSE(ReadRtf("", doc));
    EXPECT_EQ(doc.toPlainText(), "kept");
}

TEST(Rtf, EmptyDocumentRoundTrips)
{
    QTextDocument doc, back;
    back.setPlainText("old");
    // Reading an empty document must clear what was in the target before.
    RoundTrip(doc, back);
    EXPECT_TRUE(back.isEmpty());
}

// Reading replaces the content as one load, not as edits: there is nothing
// to undo afterwards, and undo still works for what comes next.
TEST(Rtf, ReadingLeavesNothingToUndo)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText("typed");
    ASSERT_TRUE(doc.isUndoAvailable());
    ASSERT_TRUE(ReadRtf("{\\rtf1 one\\par {\\b two}}", doc));
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_EQ(doc.toPlainText(), "one\ntwo");
    QTextCursor(&doc).insertText("x");
    EXPECT_TRUE(doc.isUndoAvailable());
}

// Braces of the text are written as hex escapes, so the document's own
// braces always balance: the memo editor recognises RTF by counting every
// brace character, escaped ones included.
TEST(Rtf, BracesOfTheTextKeepTheDocumentBalanced)
{
    const QStringList texts{"if (x) {", "}", "{{{ a \\ b", "a\\{b}}", "\\"};
    for (const QString &text : texts) {
        QTextDocument doc;
        QTextCursor(&doc).insertText(text, Chars("Verdana", 10));
        const QString rtf = WriteRtf(doc);
        // Counts literal brace characters; since text braces are written as \'7b and \'7d, only
        // structural braces are counted.
        EXPECT_EQ(rtf.count(QLatin1Char('{')), rtf.count(QLatin1Char('}')))
            << text.toStdString() << " gave " << rtf.toStdString();
        QTextDocument back;
        ASSERT_TRUE(ReadRtf(rtf, back));
        EXPECT_EQ(back.toRawText(), text);
    }
}

// A paragraph keeps its first 32 tab stops; further ones are dropped.
TEST(Rtf, AParagraphKeepsAtMost32TabStops)
{
    const struct
    {
        int given, kept;
    } cases[] = {{0, 0}, {7, 7}, {32, 32}, {33, 32}, {2000, 32}};
    for (const auto &c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(RtfParagraphs(3, RtfTabStops(c.given)), doc));
        // Every block is checked, so the cap and the stop positions must hold for each paragraph,
        // not just the first.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QList<QTextOption::Tab> tabs = b.blockFormat().tabPositions();
            ASSERT_EQ(tabs.size(), c.kept) << c.given;
            if (!tabs.isEmpty()) {
                EXPECT_EQ(tabs.first().position, 1) << c.given;
                EXPECT_EQ(tabs.last().position, c.kept) << c.given;
            }
        }
    }
}

// What the writer produces grows with the document, never with the product
// of its paragraphs and their properties, and reads back to the same
// paragraph formats. An RTF paragraph keeps the properties of the one before
// it until \pard, so they need not be repeated.
TEST(Rtf, WrittenSizeGrowsLinearlyWithTheDocument)
{
    struct Case
    {
        const char *name;
        std::function<QString(int)> rtf;
        // -1 in tabStops skips the per-paragraph count check for that case.
        int tabStops; // of every paragraph; -1: not checked
        bool bullets;
    } cases[] = {
        {"runs", RtfRuns, -1, false},
        {"paragraphs", [](int n) { return RtfParagraphs(n); }, 0, false},
        {"bullets", [](int n) { return RtfParagraphs(n, RtfBullet); }, 0, true},
        {"tab stops", [](int n) { return RtfParagraphs(n, RtfTabStops(n)); }, 32, false},
    };
    // Each case runs at 150 and then at 600 paragraphs or runs.
    const int n = 150;
    for (const Case &c : cases) {
        qsizetype written[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int size = k == 0 ? n : 4 * n;
            QTextDocument doc;
            const QString source = c.rtf(size);
            ASSERT_TRUE(ReadRtf(source, doc)) << c.name;
            const QString rtf = WriteRtf(doc);
            written[k] = rtf.size();
            // Each run and paragraph states its own properties, but nothing more.
            EXPECT_LT(rtf.size(), 4 * source.size()) << c.name << " at " << size;
            QTextDocument back;
            ASSERT_TRUE(ReadRtf(rtf, back)) << c.name;
            ASSERT_EQ(back.blockCount(), doc.blockCount()) << c.name;
            for (QTextBlock b = back.begin(), d = doc.begin(); b.isValid();
                 b = b.next(), d = d.next()) {
                ASSERT_EQ(b.text(), d.text()) << c.name;
                ASSERT_EQ(b.textList() != nullptr, d.textList() != nullptr) << c.name;
                const QTextBlockFormat f = b.blockFormat();
                ASSERT_EQ(f.tabPositions(), d.blockFormat().tabPositions()) << c.name;
                // The count checks skip the last block, since it is the empty paragraph after the
                // final \par and may lack the tab stops or list.
                if (!b.next().isValid())
                    continue; // the empty paragraph after the last \par
                if (c.tabStops >= 0) {
                    ASSERT_EQ(f.tabPositions().size(), c.tabStops) << c.name;
                }
                if (c.bullets) {
                    ASSERT_NE(b.textList(), nullptr) << c.name;
                }
            }
        }
        // Quadrupling the input must give less than five times the output; output that grew with
        // paragraphs times properties would be about sixteen times larger.
        EXPECT_LT(written[1], 5 * written[0])
            << c.name << ": " << written[0] << " then " << written[1] << " characters";
    }
}

} // namespace
