/*
 * Drives the blob editor from the main window's grid and checks both the form and the database
 * file. StartWithFiles leaves row 1 with 70000 zero bytes and row 2 with NULL. offer queues file
 * names, which the next file dialogs take in order. showEditor runs its callback inside the modal
 * loop, and the callback must close the form. Results are read two ways: through the grid's field,
 * which holds unposted changes, and through stored, which opens a connection of its own and so
 * sees only what was posted.
 */
#include "test_blob_support.h"

#include "platform/ui/Memo.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// Showing the editor puts the table into edit mode at once, and Cancel must bring it back to
// browse without any dialog.
TEST_F(BlobEditorWindow, OpensOnTheSelectedFieldInEditModeWithItsSizeAndName)
{
    TfrmCorvanemain &w = StartWithFiles();
    const int result = showEditor([&](TfrmBlob &f) {
        EXPECT_EQ(f.objectName(), "frmBlob");
        EXPECT_EQ(f.CurrentGrid, w.DBGrid1);
        EXPECT_EQ(f.CurrentTable, static_cast<TDataSet *>(w.LiteTable1));
        EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsEdit);
        EXPECT_EQ(f.windowTitle(), "Blob Field :: [ data ]");
        EXPECT_EQ(f.lSize->text(), "70000 bytes");
        EXPECT_EQ(f.lblFileImported->text(), "");
        EXPECT_TRUE(f.btnCopyFileName->isHidden());
        EXPECT_EQ(f.focusWidget(), f.btCancel);
        EXPECT_EQ(f.Memo1->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xA9));
        f.btCancel->click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
    // The joined texts make a failure report which boxes appeared.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(BlobEditorWindow, ImportTakesEveryByteUnchangedAndOkPostsIt)
{
    TfrmCorvanemain &w = StartWithFiles();
    // Each round is a permutation of 0..255 because 7 is odd, so the 768 bytes hold every byte
    // value three times.
    const QByteArray bytes = AllByteValues();
    folder.write("all bytes.bin", bytes);
    offer("all bytes.bin");
    // Set beforehand so the check below shows the import put the file's name on the clipboard.
    setClipboardText("former");
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::OpenFile);
        EXPECT_EQ(dialogs.last().file.filter, "All files (*.*)|*.*");
        EXPECT_TRUE(dialogs.last().file.fileMustExist);
        EXPECT_EQ(f.lSize->text(), QString("%1 bytes").arg(bytes.size()));
        EXPECT_EQ(f.lblFileImported->text(), "all bytes.bin");
        EXPECT_EQ(clipboardText(), "all bytes.bin");
        EXPECT_FALSE(f.btnCopyFileName->isHidden());
        EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsEdit);
        EXPECT_EQ(w.DBGrid1->SelectedField()->AsBytes(), bytes);
        // Nothing reaches the database before OK.
        EXPECT_EQ(stored("SELECT length(data) FROM files WHERE id = 1"), "70000");
        f.btOk->click();
    });
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
    // SQLite's hex() gives upper-case digits, hence toUpper on the expected value.
    EXPECT_EQ(stored("SELECT hex(data) FROM files WHERE id = 1"),
              QString(bytes.toHex()).toUpper());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(BlobEditorWindow, ATextFileIsTakenAsItsBytesAndCopyPutsItsNameBack)
{
    TfrmCorvanemain &w = StartWithFiles();
    folder.write("abc.txt", "abc");
    offer("abc.txt");
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        EXPECT_EQ(f.lSize->text(), "3 bytes");
        EXPECT_EQ(w.DBGrid1->SelectedField()->AsBytes(), QByteArray("abc"));
        setClipboardText("something else");
        f.btnCopyFileName->click();
        EXPECT_EQ(clipboardText(), "abc.txt");
        f.btOk->click();
    });
    // typeof gives 'blob', so a text file's bytes are not stored as TEXT; 616263 are the bytes of
    // "abc".
    EXPECT_EQ(stored("SELECT typeof(data) || ':' || hex(data) FROM files WHERE id = 1"),
              "blob:616263");
}

TEST_F(BlobEditorWindow, ExportWritesTheStoredBytesAndANullAsAnEmptyFile)
{
    TfrmCorvanemain &w = StartWithFiles();
    // Five rounds give 1280 bytes, written as an SQL hex literal; Refresh lets the grid see them
    // before the cell is selected again.
    const QByteArray bytes = AllByteValues(5);
    w.LiteConnection1->ExecSQL(
        QStringLiteral("UPDATE files SET data = x'%1' WHERE id = 1").arg(QString(bytes.toHex())));
    w.LiteTable1->Refresh();
    selectCell(0, 2);
    offer("out.bin");
    showEditor([&](TfrmBlob &f) {
        f.btSave->click();
        EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::SaveFile);
        EXPECT_EQ(dialogs.last().file.filter, "All files (*.*)|*.*");
        EXPECT_TRUE(dialogs.last().file.overwritePrompt);
        EXPECT_EQ(dialogs.last().file.defaultExt, "");
        f.btCancel->click();
    });
    // Cancel closes the editor but does not undo a file already written.
    EXPECT_EQ(folder.read("out.bin"), bytes);

    // A longer file of that name is replaced as a whole.
    folder.write("null.bin", QByteArray(5000, 'x'));
    // Row 2 is NULL, so the editor shows 0 bytes. Its export must cut the 5000-byte file down to
    // nothing rather than keep the old tail.
    selectCell(1, 2);
    offer("null.bin");
    showEditor([&](TfrmBlob &f) {
        EXPECT_EQ(f.lSize->text(), "0 bytes");
        f.btSave->click();
        f.btCancel->click();
    });
    EXPECT_TRUE(folder.exists("null.bin"));
    EXPECT_EQ(folder.read("null.bin").size(), 0);
}

TEST_F(BlobEditorWindow, ExportWritesAnImportNotYetPostedAndLargeFilesRoundTrip)
{
    StartWithFiles();
    // Larger than any copy buffer, and not a multiple of one.
    QByteArray big;
    // 3 × 1048576 + 7 = 3145735 bytes. The loop appends 256-byte rounds until it passes that
    // length (12289 rounds, 3145984 bytes), and truncate trims the overshoot.
    big.reserve(3 * 1048576 + 7);
    while (big.size() < 3 * 1048576 + 7)
        big.append(AllByteValues(1));
    big.truncate(3 * 1048576 + 7);
    folder.write("big.bin", big);
    offer("big.bin");
    // The two names are taken in order: the first by Load, the second by Save.
    offer("again.bin");
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        EXPECT_EQ(f.lSize->text(), "3145735 bytes");
        f.btSave->click();
        f.btCancel->click();
    });
    // The export writes the unposted import, while the next line shows that Cancel kept the stored
    // 70000 bytes.
    EXPECT_EQ(folder.read("again.bin"), big);
    EXPECT_EQ(stored("SELECT length(data) FROM files WHERE id = 1"), "70000");
}

TEST_F(BlobEditorWindow, ClearAsksFirstAndOkPostsTheEmptiedField)
{
    TfrmCorvanemain &w = StartWithFiles();
    // The queued answer goes to the confirmation box, so Cancel there leaves the field whole.
    dialogs.answers = {mrCancel};
    showEditor([&](TfrmBlob &f) {
        f.btClear->click();
        const RecordingDialogs::Shown &box = dialogs.last();
        EXPECT_EQ(box.text, "This will permanently clear the selected BLOB field!\r\n"
                            "Do you really want to clear the BLOB field?");
        EXPECT_EQ(box.type, TMsgDlgType::mtWarning);
        EXPECT_EQ(box.buttons, TMsgDlgButtons(mbOK | mbCancel));
        EXPECT_EQ(box.defaultButton, mbNone);
        EXPECT_EQ(f.lSize->text(), "70000 bytes");
        EXPECT_EQ(w.DBGrid1->SelectedField()->BlobSize(), 70000);
        f.btOk->click();
    });
    // OK after a refused clear has nothing to post.
    EXPECT_EQ(stored("SELECT length(data) FROM files WHERE id = 1"), "70000");

    dialogs.answers = {mrOk};
    showEditor([&](TfrmBlob &f) {
        f.btClear->click();
        EXPECT_EQ(f.lSize->text(), "0 bytes");
        EXPECT_TRUE(w.DBGrid1->SelectedField()->IsNull());
        f.btOk->click();
    });
    // A cleared field is stored as NULL, not as an empty blob.
    EXPECT_EQ(stored("SELECT typeof(data) FROM files WHERE id = 1"), "null");
}

TEST_F(BlobEditorWindow, CancelAndEscDiscardAnImport)
{
    TfrmCorvanemain &w = StartWithFiles();
    folder.write("abc.txt", "abc");
    offer("abc.txt");
    // One name for each of the two showings below.
    offer("abc.txt");
    const int cancelled = showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        f.btCancel->click();
    });
    EXPECT_EQ(cancelled, mrCancel);
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.DBGrid1->SelectedField()->BlobSize(), 70000);

    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.DBGrid1->SelectedField()->BlobSize(), 70000);
    EXPECT_EQ(stored("SELECT length(data) FROM files WHERE id = 1"), "70000");
}

TEST_F(BlobEditorWindow, TheCloseBoxDropsAnEditButKeepsAPendingInsert)
{
    TfrmCorvanemain &w = StartWithFiles();
    folder.write("abc.txt", "abc");
    offer("abc.txt");
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        // Closing with the close box drops an edit, so the field falls back to its 70000 bytes.
        f.close();
    });
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.DBGrid1->SelectedField()->BlobSize(), 70000);

    w.LiteTable1->Append();
    // RecNo counts from 1, so RecNo() - 1 is the grid row of the appended record.
    selectCell(w.LiteTable1->RecNo() - 1, 2);
    offer("abc.txt");
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        f.close();
    }, [&] { w.ShowBlobEditor(); });
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsInsert);
    EXPECT_EQ(w.LiteTable1->FieldByName("data")->AsBytes(), QByteArray("abc"));
    // The count stays at 2, so the close box neither posted nor cancelled the pending insert.
    EXPECT_EQ(stored("SELECT count(*) FROM files"), "2");
}

TEST_F(BlobEditorWindow, EveryShowingStartsAfresh)
{
    TfrmCorvanemain &w = StartWithFiles();
    folder.write("abc.txt", "abc");
    offer("abc.txt");
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        f.btOk->click();
    });
    selectCell(1, 2);
    // Row 2 must show its own 0 bytes, with no file name or copy button left over from the import
    // on row 1.
    showEditor([&](TfrmBlob &f) {
        EXPECT_EQ(f.lSize->text(), "0 bytes");
        EXPECT_EQ(f.lblFileImported->text(), "");
        EXPECT_TRUE(f.btnCopyFileName->isHidden());
        EXPECT_EQ(w.LiteTable1->RecNo(), 2);
        f.btCancel->click();
    });
}
