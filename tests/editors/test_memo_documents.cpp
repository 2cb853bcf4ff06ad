// Memos written by other programs: the editor shows them whole, and OK on a
// memo the user did not change keeps what is stored.
#include "test_memo_support.h"

#include "editors/MemoText.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtf/WordProcessorDocuments.h"
#include "platform/text/TextCodec.h"

#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {

using MemoDocuments = MemoWindow;

// The target of the link whose text is `text`, in a document read from `rtf`.
QString LinkTarget(const QString &rtf, const QString &text)
{
    QTextDocument doc;
    if (!ReadRtf(rtf, doc))
        return QStringLiteral("(no RTF)");
    const int at = int(doc.toPlainText().indexOf(text));
    if (at < 0)
        return QStringLiteral("(no text)");
    QTextCursor c(&doc);
    c.setPosition(at + 1);
    return c.charFormat().anchorHref();
}

// Each document: what the editor shows; what the field holds after OK and
// after Export without a change (what was stored, trimmed at its ends by OK
// only); and after OK with one word changed (every other character and link).
TEST_F(MemoDocuments, ShownWholeAndKeptUnlessChanged)
{
    startWith(QStringLiteral("x"));
    for (const WordProcessorDocument &d : WordProcessorDocuments()) {
        SCOPED_TRACE(d.name);
        const QString rtf = QString::fromUtf8(d.rtf);
        const QString trimmed = TrimMemoText(rtf);
        ASSERT_NE(trimmed, rtf); // the documents end in a line break
        store(rtf);

        show();
        EXPECT_FALSE(memo().PlainText());
        EXPECT_EQ(editorText().toStdString(), d.shown);
        memo().btnOK->click();
        EXPECT_EQ(stored().typeId(), QMetaType::QString);
        EXPECT_EQ(stored().toString().toStdString(), trimmed.toStdString());

        store(rtf);
        show();
        const QString target = folder.file(QStringLiteral("%1.rtf").arg(d.name));
        dialogs.files.push_back(target);
        memo().btnExport->click();
        EXPECT_EQ(readFile(target), trimmed.toLatin1() + "\r\n");
        EXPECT_EQ(body()->AsString(), rtf);
        memo().btCancel->click();

        show();
        const QString word = QString::fromUtf8(d.word);
        const int at = int(editorText().indexOf(word));
        ASSERT_GE(at, 0);
        select(at, at + int(word.size()));
        QTest::keyClicks(memo().RichEdit1, "changed");
        memo().btnOK->click();
        QTextDocument back;
        ASSERT_TRUE(ReadRtf(stored().toString(), back));
        const QString expected = TrimMemoText(QString::fromUtf8(d.shown).replace(word, "changed"));
        EXPECT_EQ(back.toPlainText().toStdString(), expected.toStdString());
        for (const DocumentLink &link : d.links)
            EXPECT_EQ(LinkTarget(stored().toString(), QString::fromUtf8(link.text)).toStdString(),
                      link.href);
    }
}

// A plain memo keeps its own line breaks and bytes; only its ends are trimmed.
TEST_F(MemoDocuments, PlainMemoOkWithoutChangeKeepsWhatIsStored)
{
    const struct
    {
        const char *name;
        QVariant stored, kept;
    } cases[] = {
        {"line feeds", QStringLiteral("  first\nsecond\n\n"), QStringLiteral("first\nsecond")},
        {"Windows-1252 bytes", QByteArray("caf\xe9\r\nna\xefve\r\n"),
         QByteArray("caf\xe9\r\nna\xefve")},
        {"UTF-16 behind its mark",
         EncodeText(QStringLiteral(" one\r\ntwo \r\n"), TextEncoding::Utf16BE),
         EncodeText(QStringLiteral("one\r\ntwo"), TextEncoding::Utf16BE)},
    };
    startWith(QStringLiteral("x"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored);
        show();
        ASSERT_TRUE(memo().PlainText());
        memo().btnOK->click();
        EXPECT_EQ(stored().typeId(), c.kept.typeId());
        EXPECT_EQ(stored(), c.kept);
    }
}

// An imported file is what the field holds until the user changes the editor.
TEST_F(MemoDocuments, ImportedDocumentOkWithoutChangeKeepsTheFileBytes)
{
    startWith(QStringLiteral("plain"));
    show();
    const QByteArray bytes = QByteArray("\r\n") + HyperlinksRtf;
    dialogs.files.push_back(writeFile("links.rtf", bytes));
    memo().btnImport->click();
    ASSERT_EQ(editorText().left(4), "See ");
    memo().btnOK->click();
    EXPECT_EQ(body()->AsBytes(), bytes.trimmed());
}

// Any change of the content or its formatting saves the editor's rendering.
TEST_F(MemoDocuments, AFormatChangeIsAChange)
{
    startWith(QString::fromLatin1(CyrillicRtf));
    show();
    select(0, 6);
    memo().btnBold->click();
    memo().btnOK->click();
    const QString rtf = stored().toString();
    ASSERT_NE(rtf, TrimMemoText(QString::fromLatin1(CyrillicRtf)));
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(rtf, back));
    EXPECT_EQ(back.toPlainText(), QString::fromUtf8("УХВАЛА суда от 12 мая"));
    QTextCursor c(&back);
    c.setPosition(3);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
}

// The same through the window's own showing and modal loop: being shown,
// laid out and focused is no change.
TEST_F(MemoDocuments, OkInTheShownWindowWithoutChangeKeepsWhatIsStored)
{
    startWith(QString::fromLatin1(HyperlinksRtf));
    QString seen;
    QTimer::singleShot(0, [&] {
        TfrmMemo &shown = memo();
        if (shown.isVisible()) {
            seen = shown.RichEdit1->toPlainText();
            shown.btnOK->click();
        } else {
            shown.reject(); // never hang
        }
    });
    win().ShowMemoEditor();
    EXPECT_EQ(seen.left(8), "See http");
    EXPECT_EQ(stored().toString(), TrimMemoText(QString::fromLatin1(HyperlinksRtf)));
}

} // namespace
