// Every text of the fixed-size areas shows whole in the fonts the program
// draws with: the picture panel, the status bar, the BLOB editor and the
// column-width window.
#include "support/MainWindowFixture.h"
#include "support/PictureBytes.h"
#include "support/ProgramRun.h"
#include "support/TextFit.h"

#include "dataview/GridDisplayRules.h"
#include "editors/PicturePanelView.h"
#include "forms/TfrmBlob.h"
#include "forms/TfrmColumnWidths.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DBNavigator.h"
#include "platform/db/LiteConnection.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// The fixture for the tests below. It starts the window on a picture table, runs checks while a
// modal window is up, and sets label texts with the layout settled.
class TextFit : public MainWindowFixture
{
protected:
    // A table of one picture (a 200x140 PNG) and one file of 70000 bytes, in
    // the table view with the picture's cell selected.
    TfrmCorvanemain &StartWithPicture()
    {
        TfrmCorvanemain &w = Start();
        const QByteArray png = PictureBytes("PNG", 200, 140);
        // The PNG goes in as a hex blob literal, so the stored bytes are exactly those
        // PictureBytes returned. zeroblob(70000) gives the second row a 70000-byte file for the
        // BLOB editor test.
        w.LiteConnection1->ExecSQL(
            QStringLiteral("CREATE TABLE pics(id INTEGER PRIMARY KEY, name TEXT, pic BLOB);"
                           "INSERT INTO pics(name, pic) VALUES ('png', X'%1'),"
                           " ('zeros', zeroblob(70000));")
                .arg(QString::fromLatin1(png.toHex())));
        w.OpenTableInGrid(QStringLiteral("pics"));
        // Qt sends no change for an index that is already current. Passing through row 1 makes the
        // move to row 0's picture cell a real change, even if the grid started there.
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 2));
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 2));
        // The picture decodes off the window's thread; its texts follow.
        EXPECT_TRUE(WaitUntil([&w] { return !w.Image1Picture->Loading(); }));
        // A timeout is only recorded by EXPECT, and the test goes on with whatever the panel
        // shows.
        return w;
    }

    // Runs `inside` while the modal window that `open` shows is up, then
    // closes it, so that no test waits in its loop.
    static bool WhileShown(QDialog *window, const std::function<void()> &open,
                           const std::function<void()> &inside)
    {
        bool shown = false;
        // With the window as context, the callback is dropped if the window goes away first.
        // Otherwise it runs from the event loop that the modal window starts, after it is shown.
        QTimer::singleShot(0, window, [&] {
            shown = window->isVisible();
            // Lets the newly shown window finish its layout before inside measures it.
            QApplication::processEvents();
            if (shown)
                inside();
            // Checked again because inside may already have closed the window. reject ends the
            // modal loop so that open returns.
            if (window->isVisible())
                window->reject();
        });
        // open blocks until the modal window closes, so shown has been set by the time it is
        // returned.
        open();
        return shown;
    }

    // Sets a label's text and lets its layout follow.
    static void Show(QLabel *label, const QString &text)
    {
        label->setText(text);
        // Size hints and layouts follow a new text only through the event loop, so they update
        // here before ShowsWholeText measures the label.
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(TextFit, PicturePanelShowsEveryCaptionAndLabelAtItsNarrowestWidth)
{
    TfrmCorvanemain &w = StartWithPicture();
    ASSERT_EQ(w.lblFormat->text(), "PNG");
    ASSERT_EQ(w.lblPictureSize->text(), "200x140");
    // Shown as the grid's double-click shows it, then dragged as narrow as it goes.
    w.pnlPicturePanel->show();
    w.Splitter4->show();
    // Asking 0 for the second pane leaves the picture panel at the least width the splitter
    // allows. The next line holds that least width to 185 pixels or more.
    w.DataSplitter->setSizes({10000, 0});
    QApplication::processEvents();
    EXPECT_GE(w.pnlPicturePanel->width(), 185);

    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             w.btnPictPanelHide, w.btnPictImport, w.btnPictExport, w.btnPictOK, w.btnPictClear,
             w.btnPictCancel})
        EXPECT_TRUE(ShowsWholeText(b));
    // Each pair of buttons is checked in the order the list gives.
    EXPECT_TRUE(DoNotOverlap(w.btnPictImport, w.btnPictExport));
    EXPECT_TRUE(DoNotOverlap(w.btnPictExport, w.btnPictOK));
    EXPECT_TRUE(DoNotOverlap(w.btnPictOK, w.btnPictClear));
    EXPECT_TRUE(DoNotOverlap(w.btnPictClear, w.btnPictCancel));

    // Each label with every kind of text it shows, beside its neighbours.
    const struct { QLabel *label; QStringList texts; } cases[] = {
        {w.Label1, {"Size:"}},
        {w.lSize, {w.lSize->text(), "1024 Bytes", "1024.0 KBytes", "2048.0 MBytes", "0 bytes"}},
        {w.lblFormat, {"PNG", "JPEG", "WDP", "ICO or other format", "No picture detected."}},
        {w.lblPictureSize, {"200x140", "10000x10000"}},
    };
    for (const auto &c : cases) {
        for (const QString &text : c.texts) {
            // All checks follow every single text, since a longer text in one label can push into
            // its neighbour.
            Show(c.label, text);
            EXPECT_TRUE(ShowsWholeText(c.label));
            // Texts side by side keep a gap between them.
            EXPECT_TRUE(DoNotOverlap(w.Label1, w.lSize, 3)) << text.toStdString();
            EXPECT_TRUE(DoNotOverlap(w.lSize, w.btnPictPanelHide, 3)) << text.toStdString();
            EXPECT_TRUE(DoNotOverlap(w.lblFormat, w.lblPictureSize, 3)) << text.toStdString();
            // Every label also stays clear of the import and export group.
            for (QWidget *label : {w.Label1, w.lSize, w.lblFormat, w.lblPictureSize})
                EXPECT_TRUE(DoNotOverlap(label, w.pnlPictureImportExport));
        }
    }
}

TEST_F(TextFit, StatusBarPanelsShowTheirLongestTexts)
{
    TfrmCorvanemain &w = Start();
    QStringList typeNames{"ftBlob [Graphic]"};
    // Every field type name from ordinal 0 up to ftSingle is tried, besides the graphic blob's own
    // label.
    for (int ordinal = 0; ordinal <= int(TFieldType::ftSingle); ++ordinal)
        typeNames << FieldTypeName(TFieldType(ordinal));
    const struct { int panel; QStringList texts; } cases[] = {
        {spView, {"SQL View", "Table View", "Table Defs", "SQL VIEWs", "SQL INDEXes"}},
        {spQueryTime, {"< 10ms", "0.123 s", "999.999 s"}},
        {spFieldType, typeNames},
        {spStringFormat, {"Unicode", "ANSI"}},
    };
    for (const auto &c : cases)
        for (const QString &text : c.texts)
            EXPECT_TRUE(ShowsWholeText(w.StatusBar1->Panel(c.panel), text));

    // Panel 0 takes what the others, grown or not, leave.
    w.resize(900, 600);
    QApplication::processEvents();
    int others = 0;
    for (int i = 1; i < StatusPanelCount; ++i)
        others += w.StatusBar1->PanelWidth(i);
    EXPECT_EQ(w.StatusBar1->PanelWidth(spDatabase), w.StatusBar1->width() - others);
    // Only neighbouring panels are compared.
    for (int i = 0; i + 1 < StatusPanelCount; ++i)
        EXPECT_TRUE(DoNotOverlap(w.StatusBar1->Panel(i), w.StatusBar1->Panel(i + 1)));
}

TEST_F(TextFit, BlobEditorShowsEveryCaptionAndLabel)
{
    TfrmCorvanemain &w = StartWithPicture();
    // Row 1's blob column is the 70000-byte zeroblob, which the editor reports as "70000 bytes".
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 2));
    TfrmBlob *f = w.frmBlob;
    const QString file = folder.file("a-picture-file.png");
    folder.write("a-picture-file.png", "png");
    // btLoad below asks for a file to open, and the fixture's dialogs answer with this path.
    dialogs.files.push_back(file);
    const bool shown = WhileShown(
        f, [&] {
            // The grid is set before ShowModal so that the editor reads the grid's current cell.
            f->CurrentGrid = w.DBGrid1;
            f->ShowModal();
        },
        [&] {
            EXPECT_EQ(f->lSize->text(), "70000 bytes");
            for (QWidget *c : std::initializer_list<QWidget *>{
                     f->GroupBox1, f->lblFileName, f->lSize, f->btOk, f->btCancel, f->btLoad,
                     f->btSave, f->btClear})
                EXPECT_TRUE(ShowsWholeText(c));
            f->btLoad->click();   // shows the file's name and "copy"
            QApplication::processEvents();
            for (QWidget *c : std::initializer_list<QWidget *>{
                     f->lblFileImported, f->btnCopyFileName, f->lSize})
                EXPECT_TRUE(ShowsWholeText(c));
            EXPECT_TRUE(DoNotOverlap(f->lblFileName, f->lblFileImported));
            EXPECT_TRUE(DoNotOverlap(f->lblFileImported, f->btnCopyFileName));
            EXPECT_TRUE(DoNotOverlap(f->lSize, f->btOk));
            EXPECT_TRUE(DoNotOverlap(f->btOk, f->btCancel));
            EXPECT_TRUE(DoNotOverlap(f->btLoad, f->btSave));
            EXPECT_TRUE(DoNotOverlap(f->btSave, f->btClear));
        });
    // A false here means the editor never became visible and none of the checks inside ran.
    EXPECT_TRUE(shown);
}

TEST_F(TextFit, ColumnWidthWindowShowsItsTitleAndItsNavigator)
{
    TfrmCorvanemain &w = Start();
    // A two-column result gives the column-width window columns to list.
    runSql(QStringLiteral("SELECT 1 AS a, 2 AS b"));
    TfrmColumnWidths *f = w.frmColumnWidths;
    const bool shown = WhileShown(
        f, [&] { click("mnuColumnsAdjustNum"); },
        [&] {
            EXPECT_EQ(f->windowTitle(), "SQLite-Corvanedb :: Column Widths");
            EXPECT_TRUE(TitleFits(f));
            for (QWidget *c : std::initializer_list<QWidget *>{f->btnJuster, f->btnCancel})
                EXPECT_TRUE(ShowsWholeText(c));
            // The band at the top holds the navigator's four buttons, whole.
            const char *const buttons[] = {"nbFirst", "nbPrior", "nbNext", "nbLast"};
            QWidget *previous = nullptr;
            for (const char *name : buttons) {
                // The navigator's buttons are found by object name. An ASSERT here returns only
                // from the lambda, so WhileShown still closes the window.
                auto *b = f->DBNavigator1->findChild<QToolButton *>(QString::fromLatin1(name));
                ASSERT_NE(b, nullptr) << name;
                EXPECT_TRUE(ShowsWholeText(b));
                // Each button's rectangle, mapped into Panel1's coordinates, must lie wholly
                // inside Panel1.
                EXPECT_TRUE(f->Panel1->rect().contains(
                    QRect(b->mapTo(f->Panel1, QPoint()), b->size())))
                    << name;
                if (previous) {
                    EXPECT_TRUE(DoNotOverlap(previous, b));
                }
                // previous keeps the button before, so that each button is compared only with its
                // neighbour.
                previous = b;
            }
        });
    EXPECT_TRUE(shown);
}
