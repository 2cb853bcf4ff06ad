#include "test_memo_support.h"

#include "editors/MemoText.h"
#include "platform/text/TextCodec.h"

#include <QTest>

namespace {

using MemoRoundTrip = MemoWindow;

// A memo stored behind a byte-order mark exports as its own text in its own
// encoding: the file, imported again, stores the same bytes.
TEST_F(MemoRoundTrip, TextBehindAByteOrderMarkExportsAsTheSameText)
{
    const QString text = QString::fromUtf8("Grüße, ζωή\r\nline two");
    const struct
    {
        const char *name;
        TextEncoding encoding;
    } cases[] = {{"UTF-16 LE", TextEncoding::Utf16LE},
                 {"UTF-16 BE", TextEncoding::Utf16BE},
                 {"UTF-8 with BOM", TextEncoding::Utf8Bom}};
    startWith(QStringLiteral("x"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show();
        dialogs.files.push_back(writeFile("in.txt", EncodeText(text, c.encoding)));
        memo().btnImport->click();
        ASSERT_EQ(editorText(), QString(text).replace("\r\n", "\n"));
        const QString target = folder.file(QStringLiteral("out %1.txt").arg(c.name));
        dialogs.files.push_back(target);
        memo().btnExport->click();
        ASSERT_EQ(dialogs.last().kind, RecordingDialogs::Kind::SaveFile);
        EXPECT_EQ(DecodeText(readFile(target)), text + "\r\n");

        // Imported again and stored: the same text, in the same encoding.
        memo().RichEdit1->clear();
        dialogs.files.push_back(target);
        memo().btnImport->click();
        memo().btnOK->click();
        EXPECT_EQ(body()->AsBytes(), EncodeText(text, c.encoding));
    }
}

// Braces typed into a formatted memo are the text's own: the memo reopens
// formatted, without the brace warning.
TEST_F(MemoRoundTrip, BracesTypedInRtfModeReopenFormatted)
{
    startWith(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello}"));
    show();
    ASSERT_FALSE(memo().PlainText());
    QTextCursor end = memo().RichEdit1->textCursor();
    end.movePosition(QTextCursor::End);
    memo().RichEdit1->setTextCursor(end);
    QTest::keyClicks(memo().RichEdit1, " if (x) { y = \\ }}");
    memo().btnOK->click();
    EXPECT_EQ(ClassifyMemoText(stored().toString()).Kind, TMemoTextKind::mtkRtf)
        << stored().toString().toStdString();

    show();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.last().text.toStdString();
    EXPECT_FALSE(memo().PlainText());
    EXPECT_TRUE(memo().chkRtfFormatting->isChecked());
    EXPECT_EQ(editorText(), "Hello if (x) { y = \\ }}");
}

} // namespace
