/*
 * Drives the memo window through the shared fixture: startWith puts a value in the body field,
 * show opens the editor on it, and each test then clicks buttons and reads back the editor, the
 * size label, the dataset state and what is stored. The recording dialogs object is loaded in
 * advance with answers and file names, and it logs each message, which the tests check by text and
 * type. The tests cover plain and RTF modes, switching between them, clear, import, export,
 * read-only results, cancel, saved window geometry and the modal path from the grid.
 */
#include "test_memo_support.h"

#include "editors/MemoText.h"
#include "platform/registry/Registry.h"
#include "platform/rtf/Rtf.h"

#include <QApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

// A minimal RTF with an Arial font table and one bold run; its plain text is "Hello bold", with
// "bold" starting at position 6.
const QString SimpleRtf =
    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello \\b bold\\b0}");

using MemoEditor = MemoWindow;

TEST_F(MemoEditor, PlainTextOpensTrimmedAndOkPostsIt)
{
    // The leading spaces and the trailing "  \r\n" are trimmed on opening, and the label counts
    // the trimmed text: "first line" (10) + "\r\n" (2) + "second" (6) = 18 bytes.
    startWith(QStringLiteral("  first line\r\nsecond  \r\n"));
    show();
    EXPECT_EQ(memo().windowTitle(), "Memo Field :: [ body ]");
    EXPECT_EQ(memo().lblSize->text(), "18 bytes");
    EXPECT_TRUE(memo().PlainText());
    EXPECT_FALSE(memo().chkRtfFormatting->isChecked());
    EXPECT_TRUE(memo().pnlEditFormatting->isHidden());
    EXPECT_EQ(memo().RichEdit1->font().family(), "Courier New");
    EXPECT_TRUE(memo().btnImport->isEnabled());
    // Showing the editor puts the grid's dataset in edit state; OK posts and returns it to browse.
    EXPECT_EQ(win().GridDataSet()->State(), TDataSetState::dsEdit);

    memo().btnOK->click();
    EXPECT_EQ(win().GridDataSet()->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(stored().toString(), "first line\r\nsecond");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(MemoEditor, BlankFieldOpensEmptyAndOkEmptiesIt)
{
    // Only whitespace, so trimming leaves nothing: the label reads 0 bytes and OK stores the empty
    // string.
    startWith(QStringLiteral(" \r\n \t"));
    show();
    EXPECT_EQ(memo().lblSize->text(), "0 bytes");
    EXPECT_TRUE(editorText().isEmpty());
    EXPECT_TRUE(memo().PlainText());
    memo().btnOK->click();
    EXPECT_EQ(stored().toString(), "");
}

TEST_F(MemoEditor, RtfOpensFormattedAndOkKeepsTheFormats)
{
    // Blank lines around the RTF do not stop it from being recognised as RTF.
    startWith(QStringLiteral("\r\n\r\n") + SimpleRtf + QStringLiteral("\r\n"));
    show();
    EXPECT_FALSE(memo().PlainText());
    EXPECT_TRUE(memo().chkRtfFormatting->isChecked());
    EXPECT_FALSE(memo().pnlEditFormatting->isHidden());
    EXPECT_FALSE(memo().pnlIndentBullet->isHidden());
    EXPECT_EQ(editorText(), "Hello bold");
    EXPECT_EQ(memo().btnStdText->toolTip(),
              "Changes all current text into non-formatted standard font setting ("
              "Verdana, Size 10)");
    EXPECT_GE(formatAt(6).fontWeight(), QFont::Bold);

    memo().btnOK->click();
    const QString rtf = stored().toString();
    ASSERT_EQ(ClassifyMemoText(rtf).Kind, TMemoTextKind::mtkRtf) << rtf.toStdString();
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(rtf, back));
    EXPECT_EQ(back.toPlainText(), "Hello bold");
    QTextCursor c(&back);
    // A cursor's charFormat is that of the character before it, so position 7 reads the "b" of
    // "bold" at index 6.
    c.setPosition(7);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
    // The stored RTF must keep the source's font rather than take on one of the editor's own.
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "Arial");
}

TEST_F(MemoEditor, OkInRtfModeTrimsBlankParagraphsAndKeepsFormats)
{
    startWith(SimpleRtf);
    show();
    QTextCursor c(memo().RichEdit1->document());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText("  ");
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.movePosition(QTextCursor::Start);
    c.insertText(" ");
    // The new centred block takes "Hello bold", leaving the " " line in front of it; OK has to
    // drop that leading blank paragraph and the trailing "  " one while keeping the centring on
    // what becomes the first stored paragraph.
    c.insertBlock(centred);   // a blank left-aligned line before the centred text
    memo().btnOK->click();
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(stored().toString(), back));
    EXPECT_EQ(back.toPlainText(), "Hello bold");
    EXPECT_TRUE(back.begin().blockFormat().alignment() & Qt::AlignHCenter);
    QTextCursor b(&back);
    // Position 8 lies inside "bold", because once the blank lead is gone "Hello bold" starts at 0
    // again.
    b.setPosition(8);
    EXPECT_GE(b.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(MemoEditor, UnbalancedRtfWarnsAndOpensAsPlainText)
{
    // The editor reports this RTF's braces as out of match; after one error message the text opens
    // unchanged as plain text.
    const QString source = QStringLiteral("{\\rtf1 one \\{ brace}");
    startWith(source);
    show();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "Number of RTF inline braces out of match!");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_TRUE(memo().PlainText());
    EXPECT_FALSE(memo().chkRtfFormatting->isChecked());
    EXPECT_EQ(editorText(), source);
}

TEST_F(MemoEditor, RtfWithoutFinalBraceOpensAsPlainWithoutMessage)
{
    // Unlike the unbalanced case above, RTF with no closing brace at all opens as plain text
    // without any message.
    startWith(QStringLiteral("{\\rtf1 x"));
    show();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(memo().PlainText());
    EXPECT_EQ(editorText(), "{\\rtf1 x");
}

TEST_F(MemoEditor, EmptyFieldAfterRtfFieldOpensPlain)
{
    startWith(SimpleRtf);
    show();
    // After Cancel on the RTF memo, the field is emptied directly through the dataset, so the next
    // show must not carry RTF mode over.
    memo().btCancel->click();
    body()->DataSet()->Edit();
    body()->Clear();
    body()->DataSet()->Post();
    show();
    EXPECT_TRUE(memo().PlainText());
    EXPECT_FALSE(memo().chkRtfFormatting->isChecked());
    memo().RichEdit1->setPlainText("typed");
    memo().btnOK->click();
    EXPECT_EQ(stored().toString(), "typed");
}

TEST_F(MemoEditor, FirstTickAsksAndNoKeepsPlainText)
{
    startWith(QStringLiteral("text"));
    show();
    // The queued No answers the conversion question, whose default button is also No.
    dialogs.answers.push_back(mrNo);
    memo().chkRtfFormatting->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith("You are currently working on a standard Memo"));
    EXPECT_TRUE(dialogs.last().text.endsWith("\r\n\r\nContinue?"));
    EXPECT_EQ(dialogs.last().defaultButton, mbNo);
    EXPECT_FALSE(memo().chkRtfFormatting->isChecked());
    EXPECT_TRUE(memo().PlainText());
    EXPECT_EQ(stored().toString(), "text");
    // Declining leaves the confirmation flag unset, so the next tick asks again.
    EXPECT_FALSE(win().MainViewState.RtfConversionConfirmed);
}

TEST_F(MemoEditor, YesConvertsToRtfAndLaterTicksDoNotAsk)
{
    startWith(QStringLiteral("text"));
    show();
    dialogs.answers.push_back(mrYes);
    memo().chkRtfFormatting->click();
    // Yes is remembered on the main view state, and the third tick below relies on that to go
    // unasked.
    EXPECT_TRUE(win().MainViewState.RtfConversionConfirmed);
    EXPECT_FALSE(memo().PlainText());
    EXPECT_FALSE(memo().pnlEditFormatting->isHidden());
    // Converting writes RTF into the field at once, before OK.
    EXPECT_EQ(ClassifyMemoText(stored().toString()).Kind, TMemoTextKind::mtkRtf);

    // Unticking turns the field back into the plain "text" and sets the editor's face back to the
    // plain-mode one.
    memo().chkRtfFormatting->click();   // off again: plain text, formats gone
    EXPECT_TRUE(memo().PlainText());
    EXPECT_EQ(stored().toString(), "text");
    EXPECT_EQ(formatAt(0).fontFamilies().toStringList().value(0), "Courier New");

    dialogs.clear();
    memo().chkRtfFormatting->click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(memo().chkRtfFormatting->isChecked());
}

TEST_F(MemoEditor, ClearAnsweredCancelChangesNothing)
{
    startWith(QStringLiteral("keep"));
    show();
    // Cancel to the clear question leaves both editor and field untouched.
    dialogs.answers.push_back(mrCancel);
    memo().btnClear->click();
    EXPECT_EQ(dialogs.last().text, "This will permanently clear the selected Memo field!\r\n"
                                   "Do you really want to clear the Memo?");
    EXPECT_EQ(editorText(), "keep");
    EXPECT_EQ(stored().toString(), "keep");
}

TEST_F(MemoEditor, ClearInRtfModeEndsPlainAndEmpty)
{
    startWith(SimpleRtf);
    show();
    memo().btnClear->click();
    // Only the clear question is shown; leaving RTF mode through Clear does not ask the conversion
    // question.
    EXPECT_EQ(dialogs.shown.size(), 1);   // no RTF question on the way
    EXPECT_TRUE(memo().PlainText());
    EXPECT_FALSE(memo().chkRtfFormatting->isChecked());
    EXPECT_EQ(memo().lblSize->text(), "0 bytes");
    // Clear empties the field immediately, not only on OK.
    EXPECT_EQ(body()->BlobSize(), 0);
    memo().btnOK->click();
    EXPECT_EQ(stored().toString(), "");
}

TEST_F(MemoEditor, ImportingRtfSwitchesModeButNotTheBox)
{
    startWith(QStringLiteral("plain"));
    show();
    dialogs.files.push_back(writeFile("in.rtf", SimpleRtf.toLatin1()));
    memo().btnImport->click();
    EXPECT_FALSE(memo().PlainText());
    EXPECT_FALSE(memo().pnlEditFormatting->isHidden());
    // The mode follows the imported content while the box keeps its unticked state; the label
    // counts the file's bytes.
    EXPECT_FALSE(memo().chkRtfFormatting->isChecked());
    EXPECT_EQ(editorText(), "Hello bold");
    EXPECT_EQ(memo().lblSize->text(), QStringLiteral("%1 bytes").arg(SimpleRtf.size()));
}

TEST_F(MemoEditor, ImportingAnEmptyFileEmptiesTheFieldOnly)
{
    startWith(QStringLiteral("shown"));
    show();
    // An empty file empties the field but leaves the editor showing "shown"; OK then stores the
    // editor's text, so the field ends as "shown".
    dialogs.files.push_back(writeFile("empty.txt", QByteArray()));
    memo().btnImport->click();
    EXPECT_EQ(body()->BlobSize(), 0);
    EXPECT_EQ(memo().lblSize->text(), "0 bytes");
    EXPECT_EQ(editorText(), "shown");
    memo().btnOK->click();
    EXPECT_EQ(stored().toString(), "shown");
}

TEST_F(MemoEditor, ImportFailureIsSilent)
{
    startWith(QStringLiteral("before"));
    show();
    // A folder given as the file to import makes reading fail; no message appears, and both field
    // and editor keep "before".
    QDir().mkpath(folder.file("adir"));
    dialogs.files.push_back(folder.file("adir"));
    memo().btnImport->click();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(stored().toString(), "before");
    EXPECT_EQ(editorText(), "before");
}

TEST_F(MemoEditor, Utf8FileWithBomKeepsItsBomWhenWrittenBack)
{
    startWith(QStringLiteral("x"));
    show();
    const QByteArray bom = QByteArray("\xEF\xBB\xBF");
    // The BOM is not shown in the editor but is kept for the field, so after an edit OK writes the
    // BOM followed by UTF-8 bytes.
    dialogs.files.push_back(writeFile("bom.txt", bom + QString::fromUtf8("Grüße").toUtf8()));
    memo().btnImport->click();
    EXPECT_EQ(editorText(), QString::fromUtf8("Grüße"));
    memo().RichEdit1->setPlainText(QString::fromUtf8("Grüße!"));
    memo().btnOK->click();
    EXPECT_EQ(body()->AsBytes(), bom + QString::fromUtf8("Grüße!").toUtf8());
}

TEST_F(MemoEditor, Utf16FileKeepsItsEncodingWhenWrittenBack)
{
    startWith(QStringLiteral("x"));
    show();
    // UTF-16BE text with CRLF is shown with "\n" breaks; OK without an edit stores the original
    // bytes, encoding and CRLF included.
    const QByteArray bytes = EncodeText("line\r\nzwei", TextEncoding::Utf16BE);
    dialogs.files.push_back(writeFile("wide.txt", bytes));
    memo().btnImport->click();
    EXPECT_EQ(editorText(), "line\nzwei");
    memo().btnOK->click();
    EXPECT_EQ(body()->AsBytes(), bytes);
}

TEST_F(MemoEditor, ExportInRtfModeWritesTrimmedRtfAndLineBreak)
{
    startWith(SimpleRtf);
    show();
    const QString target = folder.file("out.rtf");
    dialogs.files.push_back(target);
    memo().btnExport->click();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    // In RTF mode the save dialog offers an RTF-only filter and the field name "body" as the
    // default file name.
    EXPECT_EQ(dialogs.last().file.filter, "RTF Files (*.rtf)|*.rtf");
    EXPECT_EQ(dialogs.last().file.fileName, "body");
    const QByteArray bytes = readFile(target);
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    // The file holds the trimmed RTF followed by "\r\n".
    EXPECT_TRUE(bytes.endsWith("}\r\n"));
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(QString::fromLatin1(bytes), back));
    EXPECT_EQ(back.toPlainText(), "Hello bold");
}

TEST_F(MemoEditor, ExportOfPlainTextOffersTextFilter)
{
    startWith(QStringLiteral("abc"));
    show();
    const QString target = folder.file("out.txt");
    dialogs.files.push_back(target);
    memo().btnExport->click();
    EXPECT_EQ(dialogs.last().file.filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(readFile(target), QByteArray("abc\r\n"));
}

TEST_F(MemoEditor, ExportOfEmptyEditorWarns)
{
    startWith(QStringLiteral("abc"));
    show();
    // Clearing the editor, not the field, is enough to get the warning; the test also expects the
    // field to be empty after the refused export.
    memo().RichEdit1->clear();
    memo().btnExport->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "Cannot export empty datafield!");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(body()->BlobSize(), 0);
}

TEST_F(MemoEditor, ExportToUnwritablePathShowsTheName)
{
    startWith(QStringLiteral("abc"));
    show();
    QDir().mkpath(folder.file("taken"));
    dialogs.files.push_back(folder.file("taken"));
    memo().btnExport->click();
    // The message carries the full chosen path after a CRLF.
    EXPECT_EQ(dialogs.last().text, "Could not save text as file:\r\n" + folder.file("taken"));
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
}

TEST_F(MemoEditor, ReadOnlyResultDisablesEditingAndOkKeepsTheText)
{
    startWith(QStringLiteral("fixed"));
    // Running the query gives a result that cannot be edited; selectBody points at the body column
    // again, and dialogs.clear drops what was recorded so far.
    runSql("SELECT id, body FROM notes");   // a read-only query result
    selectBody();
    dialogs.clear();
    // Enabling the button by hand first proves that show itself disables it.
    memo().btnImport->setEnabled(true);
    show();
    EXPECT_FALSE(memo().btnImport->isEnabled());
    EXPECT_FALSE(memo().btnClear->isEnabled());
    EXPECT_EQ(win().GridDataSet()->State(), TDataSetState::dsBrowse);
    memo().RichEdit1->setPlainText("changed");
    // Presetting the result to -1 lets the test see that OK neither closed the window nor set a
    // result.
    memo().setResult(-1);
    memo().btnOK->click();
    // The layer's refusal is shown, and the window stays open with the text.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_EQ(memo().result(), -1);
    EXPECT_EQ(editorText(), "changed");
    EXPECT_EQ(stored().toString(), "fixed");
}

TEST_F(MemoEditor, CancelAndCloseDropTheEdit)
{
    startWith(QStringLiteral("orig"));
    show();
    memo().RichEdit1->setPlainText("other");
    dialogs.answers.push_back(mrYes);
    // The conversion writes the field while the edit is still open; closing has to cancel that
    // write so "orig" comes back.
    memo().chkRtfFormatting->click();   // writes the field
    memo().reject();                    // the close box
    EXPECT_EQ(win().GridDataSet()->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(stored().toString(), "orig");

    show();
    memo().RichEdit1->setPlainText("again");
    // Yes was remembered, so this tick writes without a question; Cancel must drop this write too.
    memo().chkRtfFormatting->click();
    memo().btCancel->click();
    EXPECT_EQ(stored().toString(), "orig");
}

TEST_F(MemoEditor, ClosingStoresTheGeometryAndCreationReadsIt)
{
    startWith(QStringLiteral("x"));
    show();
    // Cancel saves position and size; top and left are compared with where the window actually is
    // rather than with 30 and 40.
    memo().move(30, 40);
    memo().resize(500, 450);
    memo().btCancel->click();
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Kelvarro\\SQLite-Corvanedb\\Mode\\Memo"));
        EXPECT_EQ(reg.ReadInteger("PositionTop"), memo().y());
        EXPECT_EQ(reg.ReadInteger("PositionLeft"), memo().x());
        EXPECT_EQ(reg.ReadInteger("FormHeight"), 450);
        EXPECT_EQ(reg.ReadInteger("FormWidth"), 500);
    }
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Kelvarro\\SQLite-Corvanedb\\Mode\\Memo", false));
        reg.WriteInteger("FormHeight", 420);
        reg.WriteString("FormWidth", "wide");   // not an integer: reading stops here
    }
    TfrmMemo fresh(win().MainViewState);
    const int designWidth = fresh.width();
    fresh.FormCreate();
    // The height is applied and the width keeps its design value: 420 tall, design width.
    EXPECT_EQ(fresh.height(), 420);
    EXPECT_EQ(fresh.width(), designWidth);
    // A freshly created window starts with the formatting panel hidden.
    EXPECT_TRUE(fresh.pnlEditFormatting->isHidden());
}

TEST_F(MemoEditor, GridDoubleClickPathShowsTheWindowModally)
{
    startWith(QStringLiteral("via grid"));
    QString seen;
    // The zero-delay timer fires inside the modal loop that ShowMemoEditor runs; it finds the
    // visible memo window, edits it and presses OK, and if none is visible it rejects the window
    // so that the loop ends.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmMemo" && w->isVisible()) {
                seen = static_cast<TfrmMemo *>(w)->RichEdit1->toPlainText();
                static_cast<TfrmMemo *>(w)->RichEdit1->setPlainText("via grid, edited");
                static_cast<TfrmMemo *>(w)->btnOK->click();
                return;
            }
        static_cast<QDialog *>(win().frmMemo)->reject();   // never hang
    });
    win().ShowMemoEditor();
    EXPECT_EQ(seen, "via grid");
    // The window records the grid it was opened from.
    EXPECT_EQ(memo().CurrentGrid, win().DBGrid1);
    EXPECT_EQ(stored().toString(), "via grid, edited");
}

} // namespace

TEST_F(MemoEditor, PlainTextIsDrawnInAMonospacedFace)
{
    startWith(QStringLiteral("SELECT 1;\r\niiii MMMM"));
    show();
    ASSERT_TRUE(memo().PlainText());
    const QFont font = memo().RichEdit1->document()->defaultFont();
    EXPECT_EQ(font.family().toStdString(), "Courier New");
    // A missing face falls back to a monospaced one, never a proportional one.
    EXPECT_EQ(font.styleHint(), QFont::TypeWriter);
    const QFontMetrics metrics(font);
    // In a monospaced face eight "i" and eight "M" have the same width; a proportional face would
    // make the "M" run wider.
    EXPECT_EQ(metrics.horizontalAdvance("iiiiiiii"), metrics.horizontalAdvance("MMMMMMMM"));
}
