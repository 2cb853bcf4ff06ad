/*
 * Checks how the main window shows table data around the grid. StartWithNotes fills a 120-row
 * table with text, memo and BLOB columns plus an empty BLOB table and opens the first in the table
 * view. Tests follow the record counter, the picture buttons and the field-type panel, draw the
 * grid's cell hooks onto white images and compare them pixel for pixel with images painted as
 * expected, and toggle menu items to check that the settings, the redraw and the reading of table
 * and query follow. The last tests double-click cells to reach the picture panel and the BLOB
 * editor.
 */
#include "test_table_view_support.h"

#include "forms/TfrmBlob.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "platform/registry/Registry.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

namespace {

// The colour of the frames drawn when ColorGridLines is on.
const QColor Grey(160, 160, 164);

class GridDisplay : public MainWindowFixture
{
protected:
    // 120 notes: a VARCHAR title, a two-line memo body, an "sql" memo and a BLOB.
    TfrmCorvanemain &StartWithNotes()
    {
        TfrmCorvanemain &w = Start();
        // char(13, 10) puts a CR LF line break in each body; blank_pics stays empty for the tests
        // of a dataset without records.
        w.LiteConnection1->ExecSQL(QStringLiteral(
            "CREATE TABLE notes(id INTEGER PRIMARY KEY, title VARCHAR(20), body TEXT,"
            " sql TEXT, pic BLOB);"
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 120)"
            " INSERT INTO notes SELECT x, 'title ' || x, 'first line' || char(13, 10)"
            " || 'second line of note ' || x, 'CREATE TABLE t' || x, x'00ff' FROM n;"
            "CREATE TABLE blank_pics(pic BLOB);"));
        // A fixed size keeps the cells the pixel checks read on screen.
        w.resize(900, 600);
        OpenListedTable(w, "notes");
        QApplication::processEvents();
        return w;
    }

    QImage viewportImage() { return win().DBGrid1->viewport()->grab().toImage(); }
    QRect cell(int row, int column)
    {
        return win().DBGrid1->visualRect(win().DBGrid1->model()->index(row, column));
    }
    QImage cellImage(int row, int column) { return viewportImage().copy(cell(row, column)); }
    void doubleClickCell(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseDClick(win().DBGrid1->viewport(), Qt::LeftButton, modifiers,
                           cell(row, column).center());
    }
};

QImage WhiteImage()
{
    // Large enough for the 300 by 20 test rect at (10, 10) and the frame one pixel outside it.
    QImage image(340, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A painter as the grid hands it to its events: the cell's font, a black pen
// and the cell's white background as brush.
void PrepareCanvas(QPainter &p, const QFont &font)
{
    p.setFont(font);
    p.setPen(QPen(Qt::black));
    p.setBrush(Qt::white);
}

} // namespace

TEST_F(GridDisplay, TheRecordCounterAndThePictureButtonsFollowTheDataChanges)
{
    TfrmCorvanemain &w = StartWithNotes();
    // The counter reads current record over record count.
    EXPECT_EQ(w.lblRecord->text(), "1/120");
    EXPECT_TRUE(w.pnlPictureImportExport->isEnabled());

    w.LiteTable1->SetRecNo(3);
    EXPECT_EQ(w.lblRecord->text(), "3/120");
    // Moving the grid's current index to row 119 moves the dataset to record 120.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(119, 1));
    EXPECT_EQ(w.lblRecord->text(), "120/120");

    OpenListedTable(w, "blank_pics");
    // An empty table shows 0/0 and disables the picture buttons.
    EXPECT_EQ(w.lblRecord->text(), "0/0");
    EXPECT_FALSE(w.pnlPictureImportExport->isEnabled());
}

TEST_F(GridDisplay, EnteringAColumnShowsItsFieldType)
{
    TfrmCorvanemain &w = StartWithNotes();
    const struct { int column; const char *type; } cases[] = {
        {1, "ftString"}, {2, "ftMemo"}, {3, "ftMemo"}, {4, "ftBlob"}, {0, "ftAutoinc"},
    };
    for (const auto &c : cases) {
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, c.column));
        EXPECT_EQ(panel(spFieldType), c.type) << c.column;
    }
    // A closed dataset leaves the panel as it was.
    click("mnuTableClose");
    // With the table closed the panel is set by hand and ShowFieldType is called directly, so only
    // its own effect is seen.
    w.StatusBar1->SetPanelText(spFieldType, "kept");
    w.ShowFieldType(w.DBGrid1);
    EXPECT_EQ(panel(spFieldType), "kept");
}

TEST_F(GridDisplay, TheMemoCellHookWritesTheLeadingTextOverTheCell)
{
    TfrmCorvanemain &w = StartWithNotes();
    w.MainSettings.MemoDBGridCharsDisplay = 25;
    w.MainSettings.MemoDBGridMarker = QStringLiteral("» ");
    w.LiteTable1->SetRecNo(1);
    const QRect rect(10, 10, 300, 20);
    // The first 25 characters of the body, counting CR and LF, end at "o"; the line break shows as
    // one space, followed by a space and an ellipsis.
    const QString preview = QStringLiteral("first line second line o …");

    const struct { const char *field; bool on; bool marker; QString expected; } cases[] = {
        {"body", true, false, preview},
        {"body", true, true, QStringLiteral("» ") + preview},
        {"body", false, false, QString()},     // the item is off
        {"sql", true, false, QString()},       // "sql" keeps the grid's own text
        {"title", true, false, QString()},     // not a memo
        {"pic", true, false, QString()},
    };
    for (const auto &c : cases) {
        w.MainSettings.MemoDisplayLeading = c.on;
        w.MainSettings.ShowMemoDBGridMarker = c.marker;
        QImage drawn = WhiteImage();
        {
            QPainter p(&drawn);
            PrepareCanvas(p, w.DBGrid1->font());
            w.DBGrid1DrawDataCell(p, rect, w.LiteTable1->FieldByName(c.field));
        }
        QImage expected = WhiteImage();
        if (!c.expected.isEmpty()) {
            QPainter p(&expected);
            PrepareCanvas(p, w.DBGrid1->font());
            // The expected image fills the cell white and outlines it in black, with the text
            // inset 3 pixels from the left and 2 from the top.
            p.drawRect(rect.adjusted(-1, -1, 0, 0));
            p.drawText(rect.adjusted(3, 2, -1, 0), Qt::AlignLeft | Qt::AlignTop, c.expected);
        }
        // Whole-image equality: any stray pixel, or text drawn where none is expected, fails the
        // case.
        EXPECT_EQ(drawn, expected) << c.field << " on " << c.on << " marker " << c.marker;
    }
}

TEST_F(GridDisplay, TheColumnCellHookFramesTheCellOnePixelOutsideInGrey)
{
    TfrmCorvanemain &w = StartWithNotes();
    const QRect rect(10, 10, 20, 10);   // pixels 10..29 by 10..19
    for (bool on : {true, false}) {
        w.MainSettings.ColorGridLines = on;
        QImage image = WhiteImage();
        QPainter p(&image);
        PrepareCanvas(p, w.DBGrid1->font());
        // A coloured brush before the call shows that the hook hands back a solid brush of the
        // same colour.
        p.setBrush(QColor(200, 220, 240));
        w.DBGrid1DrawColumnCell(p, rect, 1, w.LiteTable1->Field(1));
        // The grey pen stays for the next cell; the brush is solid again.
        EXPECT_EQ(p.pen().color(), on ? Grey : QColor(Qt::black));
        EXPECT_EQ(p.brush().style(), Qt::SolidPattern);
        EXPECT_EQ(p.brush().color(), QColor(200, 220, 240));
        p.end();
        // The frame lies one pixel outside the rect on every side, at x 9 and 30 and y 9 and 20;
        // with the setting off those pixels stay white.
        const QColor frame = on ? Grey : QColor(Qt::white);
        for (const QPoint &pt : {QPoint(9, 15), QPoint(30, 15), QPoint(20, 9), QPoint(20, 20),
                                 QPoint(9, 9), QPoint(30, 20)})
            EXPECT_EQ(image.pixelColor(pt), frame) << on << " " << pt.x() << "," << pt.y();
        // Only the outline: the cell and what lies beyond the frame stay as they were.
        for (const QPoint &pt : {QPoint(10, 10), QPoint(20, 15), QPoint(29, 19), QPoint(31, 15),
                                 QPoint(8, 15), QPoint(20, 21)})
            EXPECT_EQ(image.pixelColor(pt), QColor(Qt::white)) << on << " " << pt.x();
    }
}

TEST_F(GridDisplay, GreyFramesFollowTheMenuItemAtOnce)
{
    TfrmCorvanemain &w = StartWithNotes();
    const QRect r = cell(1, 1);
    // Points one pixel outside cell (1, 1) on each side, where a frame would be drawn.
    const QPoint outline[] = {{r.right() + 1, r.center().y()}, {r.left() - 1, r.center().y()},
                              {r.center().x(), r.top() - 1}, {r.center().x(), r.bottom() + 1}};
    // Frames are off by default.
    for (const QPoint &pt : outline)
        EXPECT_NE(viewportImage().pixelColor(pt), Grey);

    click("mnuColoredGridLines");
    EXPECT_TRUE(w.mnuColoredGridLines->isChecked());
    EXPECT_TRUE(w.MainSettings.ColorGridLines);
    QImage image = viewportImage();
    for (const QPoint &pt : outline)
        EXPECT_EQ(image.pixelColor(pt), Grey) << pt.x() << "," << pt.y();
    EXPECT_NE(image.pixelColor(r.center()), Grey);

    click("mnuColoredGridLines");
    EXPECT_FALSE(w.mnuColoredGridLines->isChecked());
    EXPECT_FALSE(w.MainSettings.ColorGridLines);
    image = viewportImage();
    for (const QPoint &pt : outline)
        EXPECT_NE(image.pixelColor(pt), Grey);
}

TEST_F(GridDisplay, GreyFramesSavedOnShowFromTheStart)
{
    {
        // Writing the setting before the window starts shows that it is read at startup.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(MainSettingsRegistryKey, true));
        reg.WriteBool("ColorGridLines", true);
        reg.CloseKey();
    }
    TfrmCorvanemain &w = StartWithNotes();
    ASSERT_TRUE(w.mnuColoredGridLines->isChecked());
    const QRect r = cell(2, 2);
    EXPECT_EQ(viewportImage().pixelColor(r.right() + 1, r.center().y()), Grey);
}

TEST_F(GridDisplay, TheMemoItemsRedrawTheMemoCellsAndLeaveOtherCellsAlone)
{
    TfrmCorvanemain &w = StartWithNotes();
    ASSERT_FALSE(w.MainSettings.MemoDisplayLeading);
    const QImage memoBefore = cellImage(0, 2), titleBefore = cellImage(0, 1);
    click("mnuMemoDisplLead");
    EXPECT_TRUE(w.mnuMemoDisplLead->isChecked());
    EXPECT_TRUE(w.MainSettings.MemoDisplayLeading);
    // The memo cell is redrawn while the title cell keeps its pixels.
    EXPECT_NE(cellImage(0, 2), memoBefore);
    EXPECT_EQ(cellImage(0, 1), titleBefore);

    // A non-empty marker makes toggling its display change the memo cell's image.
    w.MainSettings.MemoDBGridMarker = QStringLiteral("» ");
    const QImage markerBefore = cellImage(0, 2);
    const bool marker = w.MainSettings.ShowMemoDBGridMarker;
    click("mnuDisplMemoDBGridMarker");
    EXPECT_EQ(w.MainSettings.ShowMemoDBGridMarker, !marker);
    EXPECT_NE(cellImage(0, 2), markerBefore);
    EXPECT_EQ(cellImage(0, 1), titleBefore);
}

TEST_F(GridDisplay, TheMemoItemsReadTheTableAgainAndAQueryOnlyWithItsRefreshButton)
{
    TfrmCorvanemain &w = StartWithNotes();
    SecondConnection other(w.LiteConnection1->Database());
    // The table stays open behind a query result.
    w.LiteQuery1->SetSQLText("SELECT title FROM notes WHERE id = 1");
    w.LiteQuery1->Open();
    w.DataSource1->SetDataSet(w.LiteQuery1);
    // The table view showed the refresh button; a modifying run would hide it.
    w.HideNavigatorRefresh();
    ASSERT_TRUE(other.exec("UPDATE notes SET title = 'changed', body = 'new' WHERE id = 1"));

    click("mnuMemoDisplLead");
    w.LiteTable1->SetRecNo(1);
    // Toggling the memo item reads the table again, so the second connection's change shows.
    EXPECT_EQ(w.LiteTable1->FieldByName("body")->AsString(), "new");
    // Without the navigator's refresh button the query is not read again.
    EXPECT_EQ(w.LiteQuery1->Field(0)->AsString(), "title 1");

    // With the refresh button shown, the marker item reads the query again too, and shows no
    // dialog.
    w.ShowNavigatorRefresh();
    click("mnuDisplMemoDBGridMarker");
    EXPECT_EQ(w.LiteQuery1->Field(0)->AsString(), "changed");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(GridDisplay, ADoubleClickOnABlobShowsThePicturePanelUnlessCtrlIsHeld)
{
    TfrmCorvanemain &w = StartWithNotes();
    ASSERT_TRUE(w.pnlPicturePanel->isHidden());
    doubleClickCell(0, 1);   // a string: nothing
    // The BLOB editor's road: the editor is modal, so it is closed once it shows.
    bool editorShown = false;
    // The BLOB editor runs a modal loop inside the double-click, so a zero-time timer closes it
    // from within that loop and records whether it showed.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        editorShown = w.frmBlob->isVisible();
        w.frmBlob->reject();
    });
    closer.start(0);
    // Ctrl with a double-click on the BLOB opens the editor and leaves the picture panel and its
    // setting alone.
    doubleClickCell(0, 4, Qt::ControlModifier);
    EXPECT_TRUE(editorShown);
    EXPECT_TRUE(w.pnlPicturePanel->isHidden());
    EXPECT_FALSE(w.MainSettings.PictPanelDisplay);

    doubleClickCell(0, 4);
    EXPECT_FALSE(w.pnlPicturePanel->isHidden());
    EXPECT_FALSE(w.Splitter4->isHidden());
    EXPECT_TRUE(w.MainSettings.PictPanelDisplay);

    // Shown already: nothing changes.
    w.MainSettings.PictPanelDisplay = false;
    doubleClickCell(1, 4);
    EXPECT_FALSE(w.MainSettings.PictPanelDisplay);
    EXPECT_FALSE(w.pnlPicturePanel->isHidden());
}

TEST_F(GridDisplay, ADoubleClickOnAnEmptyDatasetDoesNothing)
{
    TfrmCorvanemain &w = StartWithNotes();
    OpenListedTable(w, "blank_pics");
    // The selected field is a BLOB, but with no record the double-click shows nothing.
    ASSERT_EQ(w.DBGrid1->SelectedField()->DataType(), TFieldType::ftBlob);
    w.DBGrid1DblClick();
    EXPECT_TRUE(w.pnlPicturePanel->isHidden());
    EXPECT_FALSE(w.MainSettings.PictPanelDisplay);
}
