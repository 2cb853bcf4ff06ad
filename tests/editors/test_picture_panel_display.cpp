/*
 * Tests of what the picture panel shows for each value. Each test starts the window on the pics
 * table from StartWithPictures and moves the grid with show(), which waits for the off-thread
 * decode to end. It then checks the format, pixel-size and byte-size labels, the status bar's
 * field type and the shown picture. Further cases cover values that are no picture, a big value,
 * scaling, hiding and the buttons' guard.
 */
#include "test_picture_panel_support.h"

#include "editors/BlobPicture.h"
#include "platform/db/RowStore.h"

#include <QPushButton>

TEST_F(PicturePanel, ShowsThePictureItsFormatAndSizes)
{
    TfrmCorvanemain &w = StartWithPictures();
    // Moving to the ICO row first makes showing row 0 a real change of row, so the labels checked
    // come from that move.
    show(1);
    show(0);
    EXPECT_EQ(w.lblFormat->text(), "PNG");
    EXPECT_EQ(w.lblPictureSize->text(), "16x12");
    // The expected text comes from BlobSizeText, the same helper the panel uses, so only the byte
    // count is under test here.
    EXPECT_EQ(w.lSize->text(), BlobSizeText(png.size()));
    // fieldType reads the status bar's field-type panel; " [Graphic]" appears only when a picture
    // was recognised, as the no-picture test shows plain "ftBlob".
    EXPECT_EQ(fieldType(), "ftBlob [Graphic]");
    EXPECT_EQ(w.Image1Picture->Picture().size(), QSize(16, 12));
    EXPECT_EQ(w.MainViewState.CurrentBlobField, pic());

    // Row 4 holds the JPEG made at 40x30.
    show(4);
    EXPECT_EQ(w.lblFormat->text(), "JPEG");
    EXPECT_EQ(w.lblPictureSize->text(), "40x30");
}

// A picture of megabytes is shown, measured and exported from the stored value
// itself: a copy of one of hundreds of MB froze the window on every move.
TEST_F(PicturePanel, ABigPictureIsShownAndExportedWithoutACopyOfItsValue)
{
    // Padding the PNG with RowStore::HoldFrom zero bytes makes the stored value at least that
    // large.
    TfrmCorvanemain &w = StartWithPictures();
    // Bytes after the picture's end are no part of it: the reader stops there.
    const QByteArray big = png + QByteArray(RowStore::HoldFrom, '\0');
    w.LiteConnection1->ExecSQL(
        QStringLiteral("UPDATE pics SET pic = %1 WHERE name = 'ico'").arg(Hex(big)));
    w.OpenTableInGrid(QStringLiteral("pics"));
    show(0);
    // The count is taken after row 0 is shown, so only the move to the big row and the export are
    // measured.
    const qint64 copied = data().BytesCopiedOut();
    show(1);
    EXPECT_EQ(w.lblFormat->text(), "PNG");
    EXPECT_EQ(w.lblPictureSize->text(), "16x12");
    // The byte size counts the whole stored value, padding included, while format and pixel size
    // come from the PNG at its start.
    EXPECT_EQ(w.lSize->text(), BlobSizeText(big.size()));
    dialogs.files = {workFolder() + "/big.png"};
    click("btnPictExport");
    EXPECT_EQ(readFile(workFolder() + "/big.png"), big);
    // The row's other values are small; the picture's bytes are no part of it.
    EXPECT_LT(data().BytesCopiedOut() - copied, png.size());
}

TEST_F(PicturePanel, AnIconIsShownAsIcoOrOtherFormat)
{
    TfrmCorvanemain &w = StartWithPictures();
    show(1);
    // wifOther is named "OTHER" and shown under this longer label, both on the label and in
    // MainViewState.
    EXPECT_EQ(w.lblFormat->text(), "ICO or other format");
    EXPECT_EQ(w.MainViewState.PictureFormatName, "ICO or other format");
    EXPECT_EQ(w.lblPictureSize->text(), "16x12");
    EXPECT_EQ(fieldType(), "ftBlob [Graphic]");
}

TEST_F(PicturePanel, ValuesThatAreNoPictureShowNoPictureDetected)
{
    TfrmCorvanemain &w = StartWithPictures();
    // Rows 2, 5 and 6 hold 1024 bytes of text, XPM text and a broken PNG.
    for (int row : {2, 5, 6}) {
        show(0);
        // Row 0 must have loaded first, so the Empty check below proves the move cleared the
        // picture.
        ASSERT_FALSE(w.Image1Picture->Empty());
        show(row);
        EXPECT_TRUE(w.Image1Picture->Empty()) << row;
        EXPECT_EQ(w.lblFormat->text(), "No picture detected.") << row;
        EXPECT_EQ(fieldType(), "ftBlob") << row;
        EXPECT_EQ(w.lblPictureSize->text(), "") << row;
    }
    show(2);
    // 1024 is the largest size still shown in plain bytes.
    EXPECT_EQ(w.lSize->text(), "1024 Bytes");
    // The NULL row counts as zero bytes and no picture.
    show(3);
    EXPECT_EQ(w.lblFormat->text(), "No picture detected.");
    EXPECT_EQ(w.lSize->text(), "0 Bytes");
    EXPECT_TRUE(w.Image1Picture->Empty());
}

TEST_F(PicturePanel, AnotherColumnEmptiesThePictureAndSizesButKeepsTheFormat)
{
    TfrmCorvanemain &w = StartWithPictures();
    show(0);
    // Column 1 is the name column of the JPEG row: picture and sizes are cleared, but the format
    // label keeps row 0's "PNG", not "JPEG".
    show(4, 1);
    EXPECT_TRUE(w.Image1Picture->Empty());
    EXPECT_EQ(w.lSize->text(), "");
    EXPECT_EQ(w.lblPictureSize->text(), "");
    EXPECT_EQ(w.lblFormat->text(), "PNG");
}

TEST_F(PicturePanel, TheShownPictureFitsTheAreaKeepingItsAspectRatio)
{
    TfrmCorvanemain &w = StartWithPictures();
    w.pnlPicturePanel->show();
    w.Image1->setFixedSize(200, 300);
    // In 200x300 the width limits: 200/40 = 5, so 40x30 becomes 200x150; at 60 wide the factor is
    // 1.5, giving 60x45.
    show(4); // 40x30
    // Scaled off the window's thread too: the pixmap follows.
    const auto pixmapSize = [&w](QSize size) {
        return WaitUntil([&] { return w.Image1->pixmap().size() == size; });
    };
    EXPECT_TRUE(pixmapSize(QSize(200, 150)));
    w.Image1->setFixedSize(60, 300);
    EXPECT_TRUE(pixmapSize(QSize(60, 45)));
    // ClearPicture drops both the scaled pixmap and the held picture.
    w.ClearPicture();
    EXPECT_TRUE(w.Image1->pixmap().isNull());
    EXPECT_TRUE(w.Image1Picture->Empty());
}

TEST_F(PicturePanel, HideHidesThePanelAndRemembersIt)
{
    TfrmCorvanemain &w = StartWithPictures();
    // The setting starts true so the test sees the button turn it off.
    w.MainSettings.PictPanelDisplay = true;
    w.pnlPicturePanel->show();
    w.Splitter4->show();
    click("btnPictPanelHide");
    EXPECT_TRUE(w.pnlPicturePanel->isHidden());
    EXPECT_TRUE(w.Splitter4->isHidden());
    EXPECT_FALSE(w.MainSettings.PictPanelDisplay);
}

TEST_F(PicturePanel, OkAndCancelInBrowseStateDoNothing)
{
    TfrmCorvanemain &w = StartWithPictures();
    show(0);
    click("btnPictOK");
    click("btnPictCancel");
    // In dsBrowse there is no edit to post or cancel: the state, the dialogs and the format label
    // stay as they were.
    EXPECT_EQ(data().State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(w.lblFormat->text(), "PNG");
}

TEST_F(PicturePanel, ButtonsNeedABlobFieldAndDoNothingOnAClosedGrid)
{
    TfrmCorvanemain &w = StartWithPictures();
    // Column 1 is the name column, so no Blob field is selected.
    show(0, 1);
    for (const char *button : {"btnPictImport", "btnPictExport", "btnPictClear"}) {
        dialogs.clear();
        click(button);
        ASSERT_EQ(dialogs.shown.size(), 1) << button;
        EXPECT_EQ(dialogs.last().text, "Selected Field must be of the Blob data type.");
        EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    }
    EXPECT_EQ(data().State(), TDataSetState::dsBrowse);

    data().Close();
    // The buttons stay enabled after Close, so each click still reaches the Blob check and warns.
    ASSERT_TRUE(w.pnlPictureImportExport->isEnabled());
    for (const char *button : {"btnPictImport", "btnPictExport", "btnPictClear"}) {
        dialogs.clear();
        click(button);
        ASSERT_EQ(dialogs.shown.size(), 1) << button;
        EXPECT_EQ(dialogs.last().text, "Selected Field must be of the Blob data type.");
    }
}
