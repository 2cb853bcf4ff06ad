/*
 * Covers the blob editor when something fails: an unreadable import, an unwritable export, a
 * clipboard that throws, a post the table rejects, an edit refused by BeforeEdit, and result sets
 * that cannot be modified. Each test checks the error box, that the field and the stored row keep
 * their values, and whether the window stays open. LockedClipboard replaces the clipboard service
 * only while the local object lives, and every clipboard call then throws EClipboardError.
 */
#include "test_blob_support.h"

#include "platform/ui/Clipboard.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// A clipboard that another program holds open.
class LockedClipboard : public ClipboardService
{
public:
    // The constructor installs this object through SetClipboard and the destructor removes it, so
    // its scope bounds the failure.
    LockedClipboard() { SetClipboard(this); }
    ~LockedClipboard() override { SetClipboard(nullptr); }
    bool HasText() override { return fail(); }
    bool HasBitmap() override { return fail(); }
    bool HasMetafile() override { return fail(); }
    bool HasPicture() override { return fail(); }
    // The comma expression only gives the right return type; fail() throws before QString() is
    // reached.
    QString ReadText() override { return fail(), QString(); }
    void WriteText(const QString &) override { fail(); }
    ClipboardGraphic CopyGraphic(TClipboardGraphicKind) override
    {
        return fail(), ClipboardGraphic();
    }
    void PutGraphic(const ClipboardGraphic &) override { fail(); }

private:
    // Declared as bool so it can stand in the Has* returns, yet it always throws.
    static bool fail() { throw EClipboardError(QStringLiteral("Cannot open clipboard")); }
};

} // namespace

TEST_F(BlobEditorWindow, AFileThatCannotBeReadLeavesTheFieldAsItWas)
{
    TfrmCorvanemain &w = StartWithFiles();
    // A directory under the offered name gets through the dialog but cannot be read as a file.
    QDir().mkpath(folder.file("a folder"));
    offer("a folder");
    setClipboardText("former");
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        ASSERT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
        EXPECT_TRUE(dialogs.last().text.contains("a folder"));
        EXPECT_EQ(f.lSize->text(), "70000 bytes");
        EXPECT_EQ(f.lblFileImported->text(), "");
        EXPECT_TRUE(f.btnCopyFileName->isHidden());
        EXPECT_EQ(w.DBGrid1->SelectedField()->BlobSize(), 70000);
        f.btOk->click();
    });
    // The import failed before the name was copied, so the clipboard keeps its former text.
    EXPECT_EQ(clipboardText(), "former");
    EXPECT_EQ(stored("SELECT length(data) FROM files WHERE id = 1"), "70000");
}

TEST_F(BlobEditorWindow, AnExportThatCannotBeWrittenReportsAndLeavesNoFile)
{
    StartWithFiles();
    // A folder stands where the file must go.
    QDir().mkpath(folder.file("taken"));
    offer("taken");
    showEditor([&](TfrmBlob &f) {
        f.btSave->click();
        EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
        EXPECT_TRUE(dialogs.last().text.contains("taken"));
        f.btCancel->click();
    });
    // The folder must still be a folder, not replaced by a file.
    EXPECT_TRUE(QFileInfo(folder.file("taken")).isDir());
    // Nor a temporary file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList({"taken*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(BlobEditorWindow, AClipboardThatCannotBeOpenedLeavesTheImportDoneButCopyHidden)
{
    TfrmCorvanemain &w = StartWithFiles();
    folder.write("abc.txt", "abc");
    offer("abc.txt");
    // Created after the test file is written, so only the editor's clipboard calls meet the lock.
    LockedClipboard locked;
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
        EXPECT_EQ(dialogs.last().text, "Cannot open clipboard");
        EXPECT_EQ(f.lSize->text(), "3 bytes");
        EXPECT_EQ(f.lblFileImported->text(), "abc.txt");
        // The import stays in the field, but the copy button stays hidden because the name could
        // not be put on the clipboard.
        EXPECT_TRUE(f.btnCopyFileName->isHidden());
        f.btOk->click();
    });
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(stored("SELECT hex(data) FROM files WHERE id = 1"), "616263");
}

TEST_F(BlobEditorWindow, AFailedPostKeepsTheWindowOpenWithTheImport)
{
    // The extra CHECK clause rejects any data exactly 20000 bytes long, so the 20000-byte import
    // below fails only when posted.
    TfrmCorvanemain &w = StartWithFiles(", CHECK (length(data) IS NOT 20000)");
    folder.write("long.bin", QByteArray(20000, '\x01'));
    offer("long.bin");
    showEditor([&](TfrmBlob &f) {
        f.btLoad->click();
        f.btOk->click();
        ASSERT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
        EXPECT_TRUE(dialogs.last().text.contains("CHECK")) << dialogs.last().text.toStdString();
        // After the failed post the window is still visible and the table is still in edit mode,
        // so Cancel can still discard the import.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsEdit);
        EXPECT_EQ(w.DBGrid1->SelectedField()->BlobSize(), 20000);
        f.btCancel->click();
    });
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(stored("SELECT length(data) FROM files WHERE id = 1"), "70000");
}

TEST_F(BlobEditorWindow, ARefusedEditIsReportedAndTheWindowStillShowsThisField)
{
    TfrmCorvanemain &w = StartWithFiles();
    selectCell(1, 2);
    // This first showing is on row 2 and leaves 0 bytes in the form, so the 70000 checked below
    // proves the refused showing still loaded row 1.
    showEditor([&](TfrmBlob &f) { f.btCancel->click(); });
    // From here on, every attempt to edit throws before the table leaves browse mode.
    w.LiteTable1->BeforeEdit = [](TDataSet *) {
        throw EDatabaseError(QStringLiteral("database is locked"));
    };
    selectCell(0, 2);
    const int result = showEditor([&](TfrmBlob &f) {
        EXPECT_EQ(dialogs.texts(), QStringList{"database is locked"});
        EXPECT_EQ(f.lSize->text(), "70000 bytes");
        EXPECT_EQ(f.windowTitle(), "Blob Field :: [ data ]");
        EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
        f.btOk->click();   // nothing to post: it only closes
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialogs.texts(), QStringList{"database is locked"});
}

TEST_F(BlobEditorWindow, OnAReadOnlyResultNothingIsEditedOrPosted)
{
    TfrmCorvanemain &w = StartWithFiles();
    // With the check box cleared, the query's result is not live; the asserts confirm that the
    // grid now shows LiteQuery1 and that it cannot be modified.
    w.chkReqLive->setChecked(false);
    runSql("SELECT id, name, data FROM files");
    ASSERT_EQ(w.GridDataSet(), static_cast<TDataSet *>(w.LiteQuery1));
    ASSERT_FALSE(w.LiteQuery1->CanModify());
    selectCell(0, 2);
    // Cleared so that only boxes raised by the editor are counted.
    dialogs.clear();
    folder.write("abc.txt", "abc");
    offer("abc.txt");
    // The second name is for the export, which still runs on a result that cannot be edited.
    offer("out.bin");
    setClipboardText("former");
    showEditor([&](TfrmBlob &f) {
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
        EXPECT_EQ(w.LiteQuery1->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(f.lSize->text(), "70000 bytes");
        // The layer refuses the write in its own words; the field keeps its value.
        f.btLoad->click();
        EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
        EXPECT_FALSE(dialogs.last().text.isEmpty());
        EXPECT_EQ(f.lblFileImported->text(), "");
        EXPECT_EQ(w.DBGrid1->SelectedField()->BlobSize(), 70000);
        f.btSave->click();
        f.btOk->click();
    });
    EXPECT_EQ(clipboardText(), "former");
    // The export writes the row's 70000 zero bytes even though the import was refused.
    EXPECT_EQ(folder.read("out.bin"), QByteArray(70000, '\0'));
    EXPECT_EQ(stored("SELECT length(data) FROM files WHERE id = 1"), "70000");
}

TEST_F(BlobEditorWindow, ALiveResultWhoseRowsCannotBeIdentifiedIsOnlyLookedAt)
{
    TfrmCorvanemain &w = StartWithFiles();
    w.chkReqLive->setChecked(true);
    // The result is live and not read-only, yet a bare expression gives no row to identify, so
    // CanModify is false and the editor opens in browse mode without any box.
    runSql("SELECT x'0102' AS b");
    ASSERT_FALSE(w.LiteQuery1->ReadOnly());
    ASSERT_FALSE(w.LiteQuery1->CanModify());
    selectCell(0, 0);
    dialogs.clear();
    const int result = showEditor([&](TfrmBlob &f) {
        EXPECT_EQ(f.lSize->text(), "2 bytes");
        EXPECT_EQ(w.LiteQuery1->State(), TDataSetState::dsBrowse);
        f.btOk->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}
