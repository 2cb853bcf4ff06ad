/*
 * Drives the picture panel's Import, Export, Clear, OK and Cancel buttons on rows of the fixture's
 * picture table, which has 7 records. Row 0 holds the png bytes, row 1 the ico bytes and row 4 the
 * jpeg bytes, while rows 2 and 3 export as no picture. Each question takes its answer from
 * dialogs.answers and each file dialog its path from dialogs.files. Every dialog lands in
 * dialogs.shown, so the tests check texts, buttons and defaults as well as the field and the data
 * set's state. Import and Clear in browse state first ask to enter edit mode.
 */
#include "test_picture_panel_support.h"

#include "editors/BlobPicture.h"

using Kind = RecordingDialogs::Kind;

namespace {

// This edit question has Yes as its default for Import and Cancel for Clear, as the tests below
// check.
const QString EditQuestion = "Record not in Edit or Insert mode.\r\nChange record into Edit mode?";
const QString ClearQuestion = "This will permanently clear the selected Graphics field!\r\n"
                              "Do you really want to clear the Graphics?";

} // namespace

TEST_F(PicturePanel, ImportInBrowseStateAsksAndCancelChangesNothing)
{
    TfrmCorvanemain &w = StartWithPictures();
    show(0);
    // Cancel on the edit question stops the import before the file dialog, so only one dialog is
    // shown and the record stays in browse state.
    dialogs.answers = {mrCancel};
    click("btnPictImport");
    ASSERT_TRUE(pictureDone());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, EditQuestion);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(dialogs.last().buttons, mbYes | mbCancel);
    EXPECT_EQ(dialogs.last().defaultButton, mbYes);
    EXPECT_EQ(data().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.lblFormat->text(), "PNG");
}

TEST_F(PicturePanel, ImportWithTheFileDialogCancelledLeavesTheRecordInEditMode)
{
    TfrmCorvanemain &w = StartWithPictures();
    show(4);
    show(0);
    // The labels are blanked so that the checks below show they are filled again from the
    // unchanged PNG after the file dialog is cancelled.
    w.lSize->clear();
    w.lblPictureSize->clear();
    dialogs.answers = {mrYes};
    click("btnPictImport");
    ASSERT_TRUE(pictureDone());
    EXPECT_EQ(data().State(), TDataSetState::dsEdit);
    ASSERT_EQ(dialogs.last().kind, Kind::OpenFile);
    EXPECT_TRUE(dialogs.last().file.fileMustExist);
    EXPECT_TRUE(dialogs.last().file.filter.startsWith("PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|"));
    EXPECT_EQ(pic()->AsBytes(), png);
    EXPECT_EQ(w.lSize->text(), BlobSizeText(png.size()));
    EXPECT_EQ(w.lblPictureSize->text(), "16x12");
}

TEST_F(PicturePanel, ImportIntoANewRecordTakesTheFileBytesAndCancelDropsThem)
{
    TfrmCorvanemain &w = StartWithPictures();
    const QByteArray photo = PictureBytes("JPEG", 64, 48);
    dialogs.files = {writeFile("photo.jpg", photo)};
    show(0);
    // In insert state no edit question comes, and the new record's field takes the file's bytes
    // unchanged.
    data().Insert();
    click("btnPictImport");
    ASSERT_TRUE(pictureDone());
    ASSERT_EQ(dialogs.shown.size(), 1); // no question, only the file dialog
    EXPECT_EQ(dialogs.last().kind, Kind::OpenFile);
    EXPECT_EQ(pic()->AsBytes(), photo);
    EXPECT_EQ(w.lblFormat->text(), "JPEG");
    EXPECT_EQ(w.lblPictureSize->text(), "64x48");
    EXPECT_EQ(w.lSize->text(), BlobSizeText(photo.size()));

    click("btnPictCancel");
    EXPECT_EQ(data().State(), TDataSetState::dsBrowse);
    // Cancel drops the inserted row, leaving the table's 7 records.
    EXPECT_EQ(data().RecordCount(), 7);
}

TEST_F(PicturePanel, ImportAndOkStoreTheFileUnchanged)
{
    TfrmCorvanemain &w = StartWithPictures();
    const QByteArray gif = TinyGif();
    dialogs.files = {writeFile("dot.gif", gif)};
    show(3);
    dialogs.answers = {mrYes};
    click("btnPictImport");
    ASSERT_TRUE(pictureDone());
    EXPECT_EQ(w.lblFormat->text(), "GIF");
    click("btnPictOK");
    EXPECT_EQ(data().State(), TDataSetState::dsBrowse);
    // Closing and reopening the table reads row 3 again, so the check sees what OK posted.
    data().Close();
    w.OpenTableInGrid(QStringLiteral("pics"));
    show(3);
    EXPECT_EQ(pic()->AsBytes(), gif);
    EXPECT_EQ(w.lblFormat->text(), "GIF");
}

TEST_F(PicturePanel, AFileThatIsNoPictureFailsAndLeavesTheFieldUnchanged)
{
    TfrmCorvanemain &w = StartWithPictures();
    show(0);
    data().Edit();
    // An XPM file, a broken PNG and a missing path each end in a shown exception; the field keeps
    // the PNG and the record stays in edit mode.
    for (const QString &path : {writeFile("x.xpm", XpmText()), writeFile("b.png", BrokenPng()),
                                workFolder() + "/missing.png"}) {
        dialogs.clear();
        dialogs.files = {path};
        click("btnPictImport");
        ASSERT_TRUE(pictureDone());
        EXPECT_EQ(dialogs.last().kind, Kind::ShowException) << path.toStdString();
        EXPECT_EQ(pic()->AsBytes(), png) << path.toStdString();
        EXPECT_EQ(data().State(), TDataSetState::dsEdit);
    }
    EXPECT_EQ(w.lblFormat->text(), "PNG");
}

TEST_F(PicturePanel, AReadOnlyResultCannotBeEdited)
{
    TfrmCorvanemain &w = StartWithPictures();
    // The grid now shows a query result of the same 7 rows, which the buttons cannot modify.
    runSql("SELECT * FROM pics");
    ASSERT_EQ(w.GridDataSet()->RecordCount(), 7);
    show(0);
    for (const char *button : {"btnPictImport", "btnPictClear"}) {
        dialogs.clear();
        dialogs.answers = {mrYes};
        click(button);
        // The edit question, answered Yes, is followed by the error, so each button shows two
        // dialogs.
        ASSERT_EQ(dialogs.shown.size(), 2) << button;
        EXPECT_EQ(dialogs.last().text, "Cannot modify a read-only dataset");
        EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
        EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
        EXPECT_EQ(pic()->AsBytes(), png);
    }
}

TEST_F(PicturePanel, ExportOffersTheFormatsFilterAndWritesTheStoredBytes)
{
    StartWithPictures();
    show(0);
    // The .bmp name only sets the default extension: the stored PNG bytes are written unconverted.
    const QString target = workFolder() + "/out.bmp";
    dialogs.files = {target};
    click("btnPictExport");
    ASSERT_EQ(dialogs.last().kind, Kind::SaveFile);
    EXPECT_EQ(dialogs.last().file.filter, "PNG (*.png)|*.png");
    EXPECT_EQ(dialogs.last().file.defaultExt, "bmp");
    EXPECT_TRUE(dialogs.last().file.overwritePrompt);
    EXPECT_EQ(readFile(target), png);

    show(1);
    dialogs.files = {workFolder() + "/icon.ico"};
    click("btnPictExport");
    // The filter follows the stored picture's format, and for an icon it also offers Other (*.*).
    EXPECT_EQ(dialogs.last().file.filter, "Icon File (*.ico)|*.ico|Other (*.*)|*.*");
    EXPECT_EQ(readFile(workFolder() + "/icon.ico"), ico);
}

TEST_F(PicturePanel, ExportWritesTheEditedValueAndRefusesInsertMode)
{
    StartWithPictures();
    show(0);
    data().Edit();
    // Export writes the edited value before it is posted, and its filter follows the new JPEG
    // bytes.
    pic()->SetAsBytes(jpeg);
    dialogs.files = {workFolder() + "/edited.jpg"};
    click("btnPictExport");
    EXPECT_EQ(dialogs.last().file.filter, "JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg");
    EXPECT_EQ(readFile(workFolder() + "/edited.jpg"), jpeg);
    data().Cancel();

    data().Insert();
    dialogs.clear();
    click("btnPictExport");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "Cannot export while in Insert mode.");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtWarning);
}

TEST_F(PicturePanel, ExportOfAValueThatIsNoPictureFailsWithoutADialog)
{
    StartWithPictures();
    // Rows 2 and 3 hold values that are no pictures, so export shows only an exception and no save
    // dialog.
    for (int row : {2, 3}) {
        show(row);
        dialogs.clear();
        click("btnPictExport");
        ASSERT_EQ(dialogs.shown.size(), 1) << row;
        EXPECT_EQ(dialogs.last().kind, Kind::ShowException) << row;
    }
}

TEST_F(PicturePanel, ClearInBrowseStateAsksTwiceAndEmptiesTheField)
{
    TfrmCorvanemain &w = StartWithPictures();
    show(0);
    // Yes enters edit mode and OK confirms the warning; the field becomes NULL and the record
    // stays in edit mode until OK or Cancel.
    dialogs.answers = {mrYes, mrOk};
    click("btnPictClear");
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, EditQuestion);
    EXPECT_EQ(dialogs.shown[0].defaultButton, mbCancel);
    EXPECT_EQ(dialogs.shown[1].text, ClearQuestion);
    EXPECT_EQ(dialogs.shown[1].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(dialogs.shown[1].buttons, mbOK | mbCancel);
    EXPECT_EQ(dialogs.shown[1].defaultButton, mbNone);
    EXPECT_TRUE(pic()->IsNull());
    EXPECT_TRUE(w.Image1Picture->Empty());
    EXPECT_EQ(w.lblFormat->text(), "");
    EXPECT_EQ(w.lSize->text(), "0 bytes");
    EXPECT_EQ(w.lblPictureSize->text(), "");
    EXPECT_EQ(w.MainViewState.PictureWidth, 0);
    EXPECT_EQ(w.MainViewState.PictureHeight, 0);
    EXPECT_EQ(data().State(), TDataSetState::dsEdit);

    // Cancel restores the stored PNG, and the panel shows it again.
    click("btnPictCancel");
    ASSERT_TRUE(pictureDone());
    EXPECT_EQ(pic()->AsBytes(), png);
    EXPECT_EQ(w.lblFormat->text(), "PNG");
}

TEST_F(PicturePanel, ClearInEditModeAsksOnlyOnceAndCancelKeepsTheValue)
{
    StartWithPictures();
    show(4);
    data().Edit();
    // In edit mode only the clear warning is asked, and Cancel on it leaves the JPEG in the field.
    dialogs.answers = {mrCancel};
    click("btnPictClear");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, ClearQuestion);
    EXPECT_EQ(pic()->AsBytes(), jpeg);

    dialogs.answers = {mrOk};
    click("btnPictClear");
    EXPECT_TRUE(pic()->IsNull());
    click("btnPictOK");
    EXPECT_EQ(data().State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(pic()->IsNull());
}
