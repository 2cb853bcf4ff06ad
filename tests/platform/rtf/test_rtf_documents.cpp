// RTF as other programs write it: code pages, fields, list numbers and
// destinations after a blank.
#include "WordProcessorDocuments.h"
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

// Reads the format of the character at `position`, not the one before it. A QTextCursor reports
// the format of the character to its left, so the cursor is placed one past `position`. The
// const_cast is there because QTextCursor takes a non-const document; the cursor here only reads.
QTextCharFormat FormatAt(const QTextDocument &doc, int position)
{
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(position + 1);
    return c.charFormat();
}

// Every character of each link's text carries the link's target.
void ExpectLinks(const QTextDocument &doc, const std::vector<DocumentLink> &links)
{
    // Links are found by their shown text in the plain text. indexOf takes the first match, so a
    // link's text must not appear earlier in the document.
    const QString text = doc.toPlainText();
    for (const DocumentLink &link : links) {
        const QString shown = QString::fromUtf8(link.text);
        const int at = int(text.indexOf(shown));
        // A link text that is not found ends this helper, which returns at once, so later links of
        // the same document go unchecked.
        ASSERT_GE(at, 0) << link.text;
        // Checks every character of the shown text, not just the first. A link whose anchor covers
        // only part of its text fails at the first uncovered position.
        for (int i = at; i < at + shown.size(); ++i) {
            const QTextCharFormat f = FormatAt(doc, i);
            EXPECT_TRUE(f.isAnchor()) << link.text << " at " << i;
            EXPECT_EQ(f.anchorHref().toStdString(), link.href) << link.text << " at " << i;
        }
        // The character just past the link must not carry the anchor. This catches a link that
        // runs on into the text after it.
        EXPECT_FALSE(FormatAt(doc, at + int(shown.size())).isAnchor()) << link.text;
    }
}

TEST(RtfDocuments, ShowTheWholeTextTheirWriterMeant)
{
    // Each fixture carries its RTF, the exact plain text it must show and its links. SCOPED_TRACE
    // tags every failure with the fixture's name.
    for (const WordProcessorDocument &d : WordProcessorDocuments()) {
        SCOPED_TRACE(d.name);
        QTextDocument doc;
        // ReadRtf takes a QString, so the fixture's UTF-8 bytes are decoded first.
        ASSERT_TRUE(ReadRtf(QString::fromUtf8(d.rtf), doc));
        EXPECT_EQ(doc.toPlainText().toStdString(), d.shown);
        ExpectLinks(doc, d.links);
    }
}

// What the writer makes of a document read from another program reads back
// to the same text and links.
TEST(RtfDocuments, WrittenAgainKeepTheirTextAndLinks)
{
    for (const WordProcessorDocument &d : WordProcessorDocuments()) {
        SCOPED_TRACE(d.name);
        QTextDocument doc, back;
        ASSERT_TRUE(ReadRtf(QString::fromUtf8(d.rtf), doc));
        // The first document's formats go through WriteRtf and are read again into a fresh
        // document. Both the text and the links must survive this round trip.
        const QString rtf = WriteRtf(doc);
        ASSERT_TRUE(ReadRtf(rtf, back));
        // On a mismatch the RTF that was written is printed, so the writer's output can be
        // inspected.
        EXPECT_EQ(back.toPlainText().toStdString(), d.shown) << rtf.toStdString();
        ExpectLinks(back, d.links);
    }
}

TEST(RtfDocuments, FormatsAndFontsOfTheirText)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(ChineseRtf, doc));
    // value(0) yields an empty string when no family is set, so a missing font fails the
    // comparison instead of indexing past the list.
    EXPECT_EQ(FormatAt(doc, 0).fontFamilies().toStringList().value(0), QString::fromUtf8("宋体"));

    // The same document is read into again, and positions are looked up afresh in its current
    // plain text.
    ASSERT_TRUE(ReadRtf(WordHyperlinkRtf, doc));
    const QTextCharFormat link = FormatAt(doc, int(doc.toPlainText().indexOf("manual")));
    EXPECT_TRUE(link.fontUnderline());
    EXPECT_EQ(link.foreground().color(), QColor(5, 99, 193));

    ASSERT_TRUE(ReadRtf(BlankBeforeDestinationRtf, doc));
    const QTextCharFormat report = FormatAt(doc, int(doc.toPlainText().indexOf("report")));
    EXPECT_EQ(report.fontFamilies().toStringList().value(0), "Arial");
    EXPECT_EQ(report.foreground().color(), QColor(192, 0, 0));

    // The numbers stand in paragraphs that keep their own indents; bullets
    // the reader builds itself.
    ASSERT_TRUE(ReadRtf(NumberedListRtf, doc));
    // Block number 2 is the third paragraph, the one whose number is "10.".
    const QTextBlock tenth = doc.findBlockByNumber(2);
    EXPECT_EQ(tenth.text(), "10.\tSave the copy");
    EXPECT_EQ(tenth.blockFormat().leftMargin(), 36);
    // A left margin of 36 with an indent of −18 starts the first line at 18. The number sits in
    // that hang, and the tab takes the text to 36.
    EXPECT_EQ(tenth.blockFormat().textIndent(), -18);
    ASSERT_TRUE(ReadRtf(PnBulletListRtf, doc));
    // The second paragraph belongs to a QTextList, while the third has none.
    EXPECT_NE(doc.findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(2).textList(), nullptr);
}

// \'hh bytes are characters of the current font's code page (its \cpg or
// its character set), else of the document's, else of Windows-1252.
TEST(RtfCodePages, BytesReadInTheCodePageInForce)
{
    const struct
    {
        const char *name;
        const char *rtf;
        // toStdString yields UTF-8, so this literal is compared byte for byte with the document's
        // text.
        const char *text; // UTF-8
    } cases[] = {
        {"Cyrillic font and document",
         R"({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fcharset204 Times New Roman;}}\f0 \'d3\'d5\'c2\'c0\'cb\'c0})",
         "УХВАЛА"},
        {"document code page, font without a character set",
         R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil Arial;}}\f0 \'d3\'a1\'cb\'a2})", "印刷"},
        {"default character set takes the document's",
         R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}}\f0 \'e4\'e0})", "да"},
        {"no font selected: the default font's",
         R"({\rtf1\ansi\deff1{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset161 Arial Greek;}}\'c5\'eb\'eb\'dc\'e4\'e1})",
         "Ελλάδα"},
        {"ANSI font in a Cyrillic document",
         R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}}\f0 caf\'e9})", "café"},
        {"font code page", R"({\rtf1\ansi{\fonttbl{\f0\fnil\cpg1250 Arial;}}\f0 \'a3\'f3d\'9f})",
         "Łódź"},
        {"Thai font in a Western document",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset222 Tahoma;}}\f0 a\f1\'ca\'c7\f0\'e9})",
         "aสวé"},
        {"fonts change within a paragraph",
         R"({\rtf1\ansi{\fonttbl{\f0\fcharset238 A;}{\f1\fcharset204 B;}{\f2\fcharset162 C;}}\f0\'a3\f1\'c0{\f2\'fe}\'c0})",
         "ŁАşА"},
        {"Hebrew", R"({\rtf1\ansi{\fonttbl{\f0\fcharset177 David;}}\f0\'f9\'ec\'e5\'ed})", "שלום"},
        {"Arabic", R"({\rtf1\ansi{\fonttbl{\f0\fcharset178 Arial;}}\f0\'d3\'e1\'c7\'e3})", "سلام"},
        {"Baltic", R"({\rtf1\ansi{\fonttbl{\f0\fcharset186 Arial;}}\f0 R\'eega})", "Rīga"},
        {"Korean", R"({\rtf1\ansi{\fonttbl{\f0\fcharset129 Gulim;}}\f0\'c7\'d1\'b1\'b9})", "한국"},
        {"Traditional Chinese",
         R"({\rtf1\ansi{\fonttbl{\f0\fcharset136 MingLiU;}}\f0\'a4\'a4\'a4\'e5})", "中文"},
        {"Japanese, trail bytes as characters",
         R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0\'83e\'83X\'83g})",
         "テスト"},
        {"Japanese, a trail byte written as an escaped backslash",
         R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0\'95\\\'8e\'a6})",
         "表示"},
        {"Mac", R"({\rtf1\ansi{\fonttbl{\f0\fcharset77 Geneva;}}\f0 caf\'8e})", "café"},
        {"OEM", R"({\rtf1\ansi{\fonttbl{\f0\fcharset255 Terminal;}}\f0 M\'81ller})", "Müller"},
        {"symbol font keeps the bytes' look",
         R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset2 Symbol;}}\f0\'b7})", "·"},
        {"nothing named: Windows-1252", R"({\rtf1\ansi caf\'e9 \'80})", "café €"},
        {"UTF-8 document", R"({\rtf1\ansi\ansicpg65001 caf\'c3\'a9})", "café"},
        {"the bytes after \\u are skipped, a pair for \\uc2",
         R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset134 SimSun;}}\f0\uc2\u21360\'d3\'a1\u21047\'cb\'a2})",
         "印刷"},
        {"the byte after \\u is skipped",
         R"({\rtf1\ansi\ansicpg1251\uc1{\fonttbl{\f0\fcharset204 Arial;}}\f0\u1059\'d3\'d5})",
         "УХ"},
    };
    // Each case is read into its own document, so no font or code page carries over from the case
    // before it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(QString::fromUtf8(c.rtf), doc));
        EXPECT_EQ(doc.toPlainText().toStdString(), c.text);
    }
}

// A field shows its last result with the result's formatting; its
// instruction does not show. A hyperlink's result keeps the link's target.
TEST(RtfFields, TheResultShowsAndTheInstructionDoesNot)
{
    const struct
    {
        const char *name;
        const char *rtf;
        const char *text;
        // This is an index into the plain text, which FormatAt reads directly. For "Page 3 of 9"
        // it is 5, the position of "3".
        int at;           // where the result begins in the text
        // An empty string means the result must not be an anchor at all.
        const char *href; // the result's target; "" for none
    } cases[] = {
        {"hyperlink",
         R"({\rtf1{\field{\*\fldinst{HYPERLINK "https://example.org"}}{\fldrslt{\ul example.org}}}})",
         "example.org", 0, "https://example.org"},
        {"hyperlink, instruction not starred",
         R"({\rtf1 a {\field{\fldinst HYPERLINK "x.html" \\o "tip"}{\fldrslt b}} c})", "a b c", 2,
         "x.html"},
        {"hyperlink to a place only",
         R"({\rtf1{\field{\*\fldinst{HYPERLINK \\l "_Top"}}{\fldrslt top}}})", "top", 0, "#_Top"},
        {"quote inside the target",
         R"({\rtf1{\field{\*\fldinst{HYPERLINK "C:\\\\a \\"b\\".doc"}}{\fldrslt f}}})", "f", 0,
         "C:\\a \"b\".doc"},
        {"page number", R"({\rtf1 Page {\field{\*\fldinst{ PAGE }}{\fldrslt{3}}} of 9})",
         "Page 3 of 9", 5, ""},
        {"date",
         R"({\rtf1{\field\flddirty{\*\fldinst{ DATE \\@ "d.M.yyyy" }}{\fldrslt{12.3.2024}}}})",
         "12.3.2024", 0, ""},
        {"result over two paragraphs",
         R"({\rtf1{\field{\*\fldinst{ TOC }}{\fldrslt{one\par two}}}})", "one\ntwo", 0, ""},
        {"field in an ignorable destination",
         R"({\rtf1 a{\*\xyz{\field{\*\fldinst{ PAGE }}{\fldrslt 1}}}b})", "ab", 1, ""},
        {"field in a field's instruction",
         R"({\rtf1{\field{\*\fldinst{ IF {\field{\*\fldinst PAGE}{\fldrslt 1}} = 1 "x" }}{\fldrslt{y}}}})",
         "y", 0, ""},
        {"field in a list's text",
         R"({\rtf1{\listtext{\field{\*\fldinst{ SEQ }}{\fldrslt 4}}.\tab}\pard{\*\pn\pnlvlblt}z})",
         "z", 0, ""},
        {"field in a header", R"({\rtf1 a{\header{\field{\*\fldinst PAGE}{\fldrslt 1}}}b})", "ab",
         1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(QString::fromUtf8(c.rtf), doc));
        const QString text = doc.toPlainText();
        EXPECT_EQ(text.toStdString(), c.text);
        const QTextCharFormat f = FormatAt(doc, c.at);
        // `*c.href != 0` tests the first character of the target, so an empty target expects no
        // anchor. The next line then expects an empty href.
        EXPECT_EQ(f.isAnchor(), *c.href != 0);
        EXPECT_EQ(f.anchorHref().toStdString(), c.href);
    }
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(
        R"({\rtf1{\field{\*\fldinst{HYPERLINK "https://example.org"}}{\fldrslt{\ul example.org}}}})",
        doc));
    EXPECT_TRUE(FormatAt(doc, 0).fontUnderline());
}

// A destination's control word counts after blanks too; blanks before
// anything else stay text.
TEST(RtfDestinations, RecognisedAfterBlanks)
{
    const struct
    {
        // Cases have no name, so the RTF itself serves as the failure message.
        const char *rtf;
        const char *text;
    } cases[] = {
        {"{\\rtf1{ \\fonttbl{\\f0 Arial;}}x}", "x"},
        {"{\\rtf1{\r\n\\fonttbl{\\f0 Arial;}}x}", "x"},
        {"{\\rtf1 a{  \\*\\xyz hidden}b}", "ab"},
        {"{\\rtf1 a{ \\info{\\author me}}b}", "ab"},
        {"{\\rtf1 a{ \\b bold}}", "a bold"},
        {"{\\rtf1 a{ b}}", "a b"},
        {"{\\rtf1 a{ {\\b b}}}", "a b"},
        {"{\\rtf1 a{ }b}", "a b"},
        {"{\\rtf1 a{ \\'e9}}", "a é"},
    };
    // A blank before a destination word is dropped, as in "{ \fonttbl…}". Before anything else it
    // stays text: in "a{ b}" the group gives " b", so the whole reads "a b".
    for (const auto &c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(QString::fromUtf8(c.rtf), doc)) << c.rtf;
        // The comparison is against exact text, so a blank wrongly dropped or kept before a
        // group's first word shows as a mismatch.
        EXPECT_EQ(doc.toPlainText().toStdString(), c.text) << c.rtf;
    }
}

} // namespace
