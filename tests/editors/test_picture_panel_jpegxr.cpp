/*
 * Tests the picture panel on JPEG XR values. JpegXrPanel builds a wdp table with one row per
 * JpegXrFixtures entry, followed by damaged copies of the bgr24 fixture. The tests check that each
 * kind decodes as WDP at 20x14 with the expected pixels, that export offers the wdp filter and
 * writes the stored bytes, and that damaged values show no picture. A last test checks that an
 * imported .wdp file is stored and survives a reopen.
 */
#include "test_picture_panel_support.h"

#include "support/JpegXrFixtures.h"
#include "support/ProgramRun.h"

#include "editors/BlobPicture.h"

#include <QStringList>

using Kind = RecordingDialogs::Kind;

// The window on a table of JPEG XR values, one row per fixture kind, then
// damaged ones.
class JpegXrPanel : public PicturePanel
{
protected:
    // Row index of the first damaged value; rows below it are the fixtures in table order.
    static constexpr int FixtureCount = int(std::size(JpegXrFixtures));

    // rgb is declared before damaged, so it is initialised first and damaged's initialiser can
    // read it through left() and Flipped.
    QByteArray rgb = JpegXrBytes("bgr24.jxr");
    QList<QByteArray> damaged = {
        rgb.left(300),                                    // cut off inside the coded data
        rgb.left(rgb.size() - 1),                         // one byte short
        JpegXrBytes("bgra32-planar-alpha.jxr").left(800), // inside the alpha plane
        Flipped(54, 0xFF),                                // libjxr fails an assertion
        Flipped(145, 0xFF),                               // libjxr divides by zero
        Flipped(250, 0x01),                               // libjxr follows a wild pointer
    };

    // Returns a copy of rgb with the byte at index at XORed with mask: 0xFF inverts all eight
    // bits, 0x01 only the lowest.
    QByteArray Flipped(int at, quint8 mask) const
    {
        QByteArray bytes = rgb;
        // Casting to quint8 before the XOR keeps a negative char from sign-extending.
        bytes[at] = char(quint8(bytes[at]) ^ mask);
        return bytes;
    }

    TfrmCorvanemain &StartWithJpegXr()
    {
        TfrmCorvanemain &w = Start();
        // All rows go into one INSERT in list order, so grid row i is fixture i and the damaged
        // values follow from FixtureCount on.
        QStringList rows;
        for (const JpegXrFixture &f : JpegXrFixtures)
            rows << QStringLiteral("('%1', %2)").arg(f.file, Hex(JpegXrBytes(f.file)));
        for (const QByteArray &bytes : damaged)
            rows << QStringLiteral("('damaged', %1)").arg(Hex(bytes));
        w.LiteConnection1->ExecSQL(
            QStringLiteral("CREATE TABLE wdp(id INTEGER PRIMARY KEY, name VARCHAR(40), pic BLOB);"
                           "INSERT INTO wdp(name, pic) VALUES %1;")
                .arg(rows.join(QStringLiteral(", "))));
        w.OpenTableInGrid(QStringLiteral("wdp"));
        return w;
    }
};

TEST_F(JpegXrPanel, EachKindShowsAsWdpWithItsPixelSize)
{
    TfrmCorvanemain &w = StartWithJpegXr();
    for (int row = 0; row < FixtureCount; ++row) {
        const JpegXrFixture &f = JpegXrFixtures[row];
        SCOPED_TRACE(f.file);
        show(row);
        // Matching bytes assert that the row is the expected fixture before its display is judged.
        ASSERT_EQ(pic()->AsBytes(), JpegXrBytes(f.file));
        EXPECT_EQ(w.lblFormat->text(), "WDP");
        EXPECT_EQ(w.MainViewState.PictureFormatName, "WDP");
        EXPECT_EQ(w.lblPictureSize->text(), "20x14");
        EXPECT_EQ(w.lSize->text(), BlobSizeText(qint32(pic()->BlobSize())));
        EXPECT_EQ(fieldType(), "ftBlob [Graphic]");
        // An empty string from JpegXrPixelMismatch means the decoded pixels match the fixture.
        EXPECT_EQ(JpegXrPixelMismatch(f, w.Image1Picture->Picture()), "");
    }
}

TEST_F(JpegXrPanel, ExportOffersWindowsMediaPhotoAndWritesTheStoredBytes)
{
    StartWithJpegXr();
    for (int row = 0; row < FixtureCount; ++row) {
        const JpegXrFixture &f = JpegXrFixtures[row];
        select(row);
        // The .bmp name does not change what is written: the stored JPEG XR bytes land in it
        // whatever the extension.
        const QString target = workFolder() + QStringLiteral("/export%1.bmp").arg(row);
        dialogs.clear();
        dialogs.files = {target};
        click("btnPictExport");
        ASSERT_EQ(dialogs.shown.size(), 1) << f.file;
        EXPECT_EQ(dialogs.last().kind, Kind::SaveFile) << f.file;
        EXPECT_EQ(dialogs.last().file.filter, "Windows Media Photo (*.wdp)|*.wdp") << f.file;
        EXPECT_EQ(readFile(target), JpegXrBytes(f.file)) << f.file;
    }
}

TEST_F(JpegXrPanel, DamagedValuesShowNoPictureDetected)
{
    TfrmCorvanemain &w = StartWithJpegXr();
    for (int i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // Row 0 is shown first, so each damaged row replaces a decoded WDP picture.
        show(0);
        ASSERT_EQ(w.lblFormat->text(), "WDP");
        show(FixtureCount + i);
        ASSERT_EQ(pic()->AsBytes(), damaged[i]);
        EXPECT_TRUE(w.Image1Picture->Empty());
        EXPECT_EQ(w.lblFormat->text(), "No picture detected.");
        EXPECT_EQ(fieldType(), "ftBlob");
        EXPECT_EQ(w.lblPictureSize->text(), "");
        EXPECT_EQ(w.lSize->text(), BlobSizeText(qint32(damaged[i].size())));
    }
    // The grid is still on the last damaged value; exporting a value with no detected format ends
    // in a single exception dialog.
    dialogs.clear();
    click("btnPictExport");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, Kind::ShowException);
}

TEST_F(JpegXrPanel, ImportOfAJpegXrFileStoresItsBytes)
{
    TfrmCorvanemain &w = StartWithJpegXr();
    const QByteArray grey = JpegXrBytes("grey8.jxr");
    dialogs.files = {writeFile("photo.wdp", grey)};
    // The first damaged row is the import target, so a successful decode replaces a value that
    // showed nothing.
    select(FixtureCount);
    dialogs.answers = {mrYes};
    click("btnPictImport");
    // Import decodes off the window's thread; the field holds the bytes only once that ends.
    ASSERT_TRUE(pictureDone());
    EXPECT_EQ(pic()->AsBytes(), grey);
    EXPECT_EQ(w.lblFormat->text(), "WDP");
    EXPECT_EQ(w.lblPictureSize->text(), "20x14");
    // OK posts the edit; closing and reopening the table then proves the bytes reached the
    // database.
    click("btnPictOK");
    data().Close();
    w.OpenTableInGrid(QStringLiteral("wdp"));
    show(FixtureCount);
    EXPECT_EQ(pic()->AsBytes(), grey);
    EXPECT_EQ(w.lblFormat->text(), "WDP");
}
