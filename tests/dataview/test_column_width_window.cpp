/*
 * Drives the column-widths window of the main form end to end. A fixture runs a three-column query
 * and sets the grid's widths to 60, 70, 80. It then opens the window through the adjust menu item,
 * with a callback acting while the window is shown. The window's grid edits the main form's
 * cdsColumnReSize table, one record per column. Set (btnJuster) writes the widths back to the main
 * grid, while Cancel and Esc leave the grid alone. The tests cover creation, the notice for an
 * empty result, the listing rules, editing, keys, the value range and the refill.
 */
#include "test_column_widths_support.h"

#include "platform/clientdataset/ClientDataSet.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ColumnWidthWindow : public MainWindowFixture
{
protected:
    // A result whose first column name is 23 characters long.
    TfrmCorvanemain &StartWithResult()
    {
        TfrmCorvanemain &w = Start();
        // The listed widths are capped against the window's width, which the tests read back from
        // frameGeometry.
        w.resize(1000, 600);
        // The first alias has 23 characters, so the listing must cut it to 20.
        runSql(QStringLiteral("SELECT 1 AS abcdefghijklmnopqrstuvw, 2 AS b, 3 AS c"));
        EXPECT_EQ(w.DBGrid1->ColumnCount(), 3);
        // Known widths, which later checks compare against after Set or Cancel.
        SetGridWidths(*w.DBGrid1, {60, 70, 80});
        return w;
    }

    // The adjust command with `inside` run while its window is shown.
    bool Adjust(std::function<void(TfrmColumnWidths &)> inside)
    {
        bool shown = false;
        // The callback is registered before the click, since the click is what opens the window;
        // shown reports whether it ever ran.
        WhenWidthWindowShows(win().frmColumnWidths, std::move(inside), shown);
        click("mnuColumnsAdjustNum");
        // Lets queued events run, so that work the command posted is done before the caller reads
        // results.
        QApplication::processEvents();
        return shown;
    }

    TClientDataSet &table() { return *win().cdsColumnReSize; }

    QList<QPair<QString, int>> rows()
    {
        QList<QPair<QString, int>> listed;
        // Walks the table from its first record to Eof, which moves its cursor as a side effect.
        for (table().First(); !table().Eof(); table().Next())
            listed.append({table().FieldByName("Column")->AsString(),
                           table().FieldByName("Width")->AsInteger()});
        return listed;
    }

    static void SetWidth(TfrmColumnWidths &f, int record, const QString &width)
    {
        // Record numbers start at 1: record 1 is column 0 and record 3 is column 2, as the Set
        // test shows.
        TDataSet *data = f.dsColumnResize->DataSet();
        data->SetRecNo(record);
        data->Edit();
        // Set through the text setter, so the field's own conversion applies: an empty string
        // becomes 0, and 40000 throws. The record stays in edit state until someone posts it.
        data->FieldByName("Width")->SetAsString(width);
    }
};

} // namespace

TEST_F(ColumnWidthWindow, IsCreatedOnceWithItsCaptionAndFixedColumns)
{
    TfrmCorvanemain &w = Start();
    TfrmColumnWidths *f = w.frmColumnWidths;
    ASSERT_NE(f, nullptr);
    // The window is a child of the main form, created with it and only hidden until it is used.
    EXPECT_EQ(f->parent(), &w);
    EXPECT_EQ(f->windowTitle(), "SQLite-Corvanedb :: Column Widths");
    EXPECT_FALSE(f->DBGrid1->horizontalHeader()->sectionsMovable());
    EXPECT_EQ(f->dsColumnResize->DataSet(), w.cdsColumnReSize);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ColumnWidthWindow, WithoutAnOpenResultOnlyTheSelfClosingNoticeShows)
{
    TfrmCorvanemain &w = Start();
    // With no result, the window never shows and the callback never runs.
    EXPECT_FALSE(Adjust([](TfrmColumnWidths &) {}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "DataGrid is empty.");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtInformation);
    // The notice closes itself after 1100 ms.
    EXPECT_EQ(dialogs.last().autoCloseMs, 1100);
    EXPECT_EQ(w.cdsColumnReSize->RecordCount(), 0);
}

TEST_F(ColumnWidthWindow, ListsEachColumnWithNameCutTo20AndWidthsBelowTheWindowWidth)
{
    TfrmCorvanemain &w = StartWithResult();
    const int windowWidth = w.frameGeometry().width();
    // A column 1000 pixels wider than the window, so the listing must show it at the cap.
    w.DBGrid1->SetColumnWidth(2, windowWidth + 1000);
    int shownRecords = 0;
    EXPECT_TRUE(Adjust([&](TfrmColumnWidths &f) {
        shownRecords = f.DBGrid1->model()->rowCount();
        // The window opens on the first record.
        EXPECT_EQ(f.dsColumnResize->DataSet()->RecNo(), 1);
    }));
    EXPECT_EQ(shownRecords, 3);
    const QList<QPair<QString, int>> expected = {
        {"abcdefghijklmnopqrst", 60}, {"b", 70}, {"c", windowWidth - 50}};
    EXPECT_EQ(rows(), expected);
    // The window was cancelled: the grid keeps its widths, the table its records.
    EXPECT_EQ(w.DBGrid1->ColumnWidth(2), windowWidth + 1000);
}

TEST_F(ColumnWidthWindow, SetAppliesTheListedWidthsColumnByColumn)
{
    TfrmCorvanemain &w = StartWithResult();
    EXPECT_TRUE(Adjust([](TfrmColumnWidths &f) {
        // Records 1 and 3 are edited and posted before Set, so only columns 0 and 2 change.
        SetWidth(f, 1, "111");
        f.dsColumnResize->DataSet()->Post();
        SetWidth(f, 3, "133");
        f.dsColumnResize->DataSet()->Post();
        f.btnJuster->click();
    }));
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({111, 70, 133}));
}

TEST_F(ColumnWidthWindow, SetTakesAWidthStillBeingEdited)
{
    TfrmCorvanemain &w = StartWithResult();
    EXPECT_TRUE(Adjust([](TfrmColumnWidths &f) {
        // The edit is left unposted, so Set must post it itself; the table ends in browse state.
        SetWidth(f, 2, "99");
        f.btnJuster->click();
    }));
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({60, 99, 80}));
    EXPECT_EQ(w.cdsColumnReSize->State(), TDataSetState::dsBrowse);
}

TEST_F(ColumnWidthWindow, SetWithoutChangesNarrowsAColumnWiderThanTheWindow)
{
    TfrmCorvanemain &w = StartWithResult();
    const int windowWidth = w.frameGeometry().width();
    w.DBGrid1->SetColumnWidth(0, windowWidth * 2);
    // Set with no edit still writes back the listed widths, which already carry the cap.
    EXPECT_TRUE(Adjust([](TfrmColumnWidths &f) { f.btnJuster->click(); }));
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({windowWidth - 50, 70, 80}));
}

TEST_F(ColumnWidthWindow, AnEmptyWidthSetsZero)
{
    TfrmCorvanemain &w = StartWithResult();
    EXPECT_TRUE(Adjust([](TfrmColumnWidths &f) {
        SetWidth(f, 2, "");
        f.btnJuster->click();
    }));
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({60, 0, 80}));
}

TEST_F(ColumnWidthWindow, CancelLeavesTheGridAsItWas)
{
    TfrmCorvanemain &w = StartWithResult();
    EXPECT_TRUE(Adjust([](TfrmColumnWidths &f) {
        SetWidth(f, 1, "300");
        f.dsColumnResize->DataSet()->Post();
        // Cancel leaves the grid alone even after an edit was posted to the table.
        f.btnCancel->click();
    }));
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({60, 70, 80}));
}

TEST_F(ColumnWidthWindow, EscInACellEditorClosesTheWindowWithCancel)
{
    TfrmCorvanemain &w = StartWithResult();
    bool closedByEsc = false;
    EXPECT_TRUE(Adjust([&](TfrmColumnWidths &f) {
        f.DBGrid1->setFocus();
        const QModelIndex cell = f.DBGrid1->model()->index(0, 1);
        f.DBGrid1->setCurrentIndex(cell);
        f.DBGrid1->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(f.focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText("300");
        // Esc in the open cell editor closes the whole window, not only the editor, and the typed
        // 300 is dropped.
        QTest::keyClick(editor, Qt::Key_Escape);
        // Read inside the callback, right after the key, while the window would still be open had
        // Esc only closed the editor.
        closedByEsc = !f.isVisible();
    }));
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({60, 70, 80}));
}

TEST_F(ColumnWidthWindow, TheNameColumnOpensNoEditor)
{
    StartWithResult();
    // The start values are the opposite of the expected ones, so the test fails if the callback
    // never runs.
    bool nameEditor = true, widthEditor = false;
    EXPECT_TRUE(Adjust([&](TfrmColumnWidths &f) {
        const auto editorOpen = [&f] {
            return qobject_cast<QLineEdit *>(f.DBGrid1->focusWidget()) != nullptr;
        };
        f.DBGrid1->setFocus();
        // The name column gets no editor, so focus does not reach a line edit.
        f.DBGrid1->edit(f.DBGrid1->model()->index(0, 0));
        nameEditor = editorOpen();
        f.DBGrid1->edit(f.DBGrid1->model()->index(0, 1));
        widthEditor = editorOpen();
    }));
    EXPECT_FALSE(nameEditor);
    EXPECT_TRUE(widthEditor);
}

TEST_F(ColumnWidthWindow, InsertAndCtrlDeleteKeepOneRecordPerColumn)
{
    TfrmCorvanemain &w = StartWithResult();
    // Two OK answers are ready in case a confirmation is asked, yet the test expects that none
    // shows.
    dialogs.answers = {mrOk, mrOk};
    EXPECT_TRUE(Adjust([](TfrmColumnWidths &f) {
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_Insert);
        // After Insert and Ctrl+Delete, the table must still hold three records, one per column,
        // and not be left in insert or edit state.
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    }));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(w.cdsColumnReSize->RecordCount(), 3);
    EXPECT_EQ(w.cdsColumnReSize->State(), TDataSetState::dsBrowse);
}

TEST_F(ColumnWidthWindow, AWidthOutsideSmallintIsRefused)
{
    StartWithResult();
    QString failure;
    EXPECT_TRUE(Adjust([&](TfrmColumnWidths &f) {
        try {
            // 40000 is outside the signed 16-bit range, whose top is 32767, so the assignment
            // throws.
            SetWidth(f, 1, "40000");
        } catch (const std::exception &) {
            failure = "refused";
        }
    }));
    EXPECT_EQ(failure, "refused");
}

TEST_F(ColumnWidthWindow, EachAdjustRefillsTheTable)
{
    TfrmCorvanemain &w = StartWithResult();
    EXPECT_TRUE(Adjust([](TfrmColumnWidths &) {}));
    runSql(QStringLiteral("SELECT 1 AS x, 2 AS y"));
    SetGridWidths(*w.DBGrid1, {44, 55});
    // The second adjust, after a two-column result, lists only x and y: the table is emptied and
    // filled on each adjust, not added to.
    EXPECT_TRUE(Adjust([](TfrmColumnWidths &) {}));
    const QList<QPair<QString, int>> expected = {{"x", 44}, {"y", 55}};
    EXPECT_EQ(rows(), expected);
}
