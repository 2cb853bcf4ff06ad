#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

QTextCharFormat Chars(const QString &family, qreal size)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(size);
    return f;
}

QTextCharFormat FormatAt(const QTextDocument &doc, int position)
{
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(position + 1);
    return c.charFormat();
}

QString Family(const QTextCharFormat &f)
{
    const QStringList list = f.fontFamilies().toStringList();
    return list.isEmpty() ? QString() : list.first();
}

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
    ASSERT_EQ(back.toPlainText(), QString("boldmixedplain"));
    const QTextCharFormat b = FormatAt(back, 0);
    EXPECT_EQ(Family(b), "Verdana");
    EXPECT_EQ(b.fontPointSize(), 10);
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
    EXPECT_FALSE(p.hasProperty(QTextFormat::ForegroundBrush));
}

TEST(Rtf, SpecialCharactersAreEscapedAndReadBack)
{
    QTextDocument doc;
    const QString text = QString::fromUtf8("a\\b {c} \tÄ€ñ 日本 \xF0\x9F\x98\x80 x\u00A0y");
    QTextCursor(&doc).insertText(text, Chars("Verdana", 10));
    const QString rtf = WriteRtf(doc);
    for (const QChar ch : rtf)
        ASSERT_LT(ch.unicode(), 128) << "raw non-ASCII in the document";
    EXPECT_TRUE(rtf.contains("\\{c\\}"));
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(rtf, back));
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
    const QTextCharFormat fett = FormatAt(doc, 6);
    EXPECT_GE(fett.fontWeight(), QFont::Bold);
    EXPECT_EQ(Family(fett), "Arial");
    EXPECT_EQ(fett.fontPointSize(), 11);
    const QTextCharFormat blau = FormatAt(doc, 11);
    EXPECT_TRUE(blau.fontItalic());
    EXPECT_EQ(blau.foreground().color(), QColor(0, 0, 192));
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
    EXPECT_FALSE(ReadRtf("plain {\\rtf1}", doc));
    EXPECT_FALSE(ReadRtf("", doc));
    EXPECT_EQ(doc.toPlainText(), "kept");
}

TEST(Rtf, EmptyDocumentRoundTrips)
{
    QTextDocument doc, back;
    back.setPlainText("old");
    RoundTrip(doc, back);
    EXPECT_TRUE(back.isEmpty());
}

} // namespace
