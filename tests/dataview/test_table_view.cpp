/*
 * Tests the table view in the main grid: opening a table from the tables list, editing through the
 * navigator, closing it, and dropping it with the delete button. A fixture fills the file with
 * four tables before the window starts. A second connection then changes the file behind the
 * window's back to force refresh, open and drop failures. After each step the tests check the
 * grid, the record label, the status bar panels, the enabled state of the close item and the
 * delete controls, and exactly which boxes appear. Names with quotes, line breaks, keywords and a
 * second statement check that the table name reaches the SQL as one quoted name.
 */
#include "test_table_lists_support.h"
#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class TableView : public TableListsWindow
{
protected:
    // The tables are in the file before the window opens it, with the lists shown.
    TfrmCorvanemain &StartWithTables()
    {
        // Order Details needs quoting, Empty has no rows, and the CHECK on Checked lets a post
        // fail inside the engine.
        return startWithLists(
            "CREATE TABLE \"Order Details\"(id INTEGER PRIMARY KEY, item TEXT, qty INTEGER);"
            "INSERT INTO \"Order Details\" VALUES (1, 'bolt', 10), (2, 'nut', 20),"
            " (3, 'washer', 30);"
            "CREATE TABLE Alpha(a INTEGER);"
            "CREATE TABLE Empty(x TEXT, y REAL);"
            "CREATE TABLE Checked(id INTEGER PRIMARY KEY,"
            " code TEXT CHECK (length(code) <= 4));"
            "INSERT INTO Checked VALUES (1, 'ab');");
    }

    // A double-click on the table's entry in the tables list.
    void openFromList(const QString &name)
    {
        // Matches the exact entry and requires exactly one.
        const QList<QListWidgetItem *> items = win().lbTables->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QListWidget *list = win().lbTables;
        const QPoint pos = list->visualItemRect(items.first()).center();
        // The first click selects the entry, and the second press is the double-click that opens
        // it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
    }

    bool tableViewControlsEnabled()
    {
        // All three must be on; the close item, the delete button and its label follow the view
        // together.
        return win().mnuTableClose->isEnabled() && win().btnTableDelete->isEnabled()
               && win().lblTableDelete->isEnabled();
    }
    bool tableViewControlsDisabled()
    {
        return !win().mnuTableClose->isEnabled() && !win().btnTableDelete->isEnabled()
               && !win().lblTableDelete->isEnabled();
    }
    // Emits the signal the menu sends before it opens, so the items update without showing the
    // menu.
    void openTablesMenu() { emit win().mnuTables->aboutToShow(); }
    QString database() { return win().LiteConnection1->Database(); }
};

} // namespace

TEST_F(TableView, OpeningATableShowsItsRowsEditableWithTheQuotedNameInTheStatusBar)
{
    TfrmCorvanemain &w = StartWithTables();
    // Set beforehand, so the test can see that opening a table clears it.
    w.MainViewState.SchemaViewShown = true;
    openFromList("Order Details");

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    // The grid shows the table component, not the query.
    EXPECT_EQ(w.GridDataSet(), static_cast<TDataSet *>(w.LiteTable1));
    EXPECT_TRUE(w.LiteTable1->Active());
    EXPECT_TRUE(w.LiteTable1->CanModify());
    // The table name is held quoted, as the status bar shows it.
    EXPECT_EQ(w.LiteTable1->TableName(), "\"Order Details\"");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(w.DBGrid1->ColumnCount(), 3);
    EXPECT_EQ(w.LiteTable1->RecNo(), 1);
    EXPECT_EQ(w.DBNavigator1->DataSource(), w.DataSource1);
    EXPECT_EQ(panel(spView), "Table View");
    EXPECT_EQ(panel(spDatabase), w.MainViewState.StatusText + " [ \"Order Details\" ]");
    // The first column is the INTEGER PRIMARY KEY, which is reported as ftAutoinc.
    EXPECT_EQ(panel(spFieldType), "ftAutoinc");
    // Record 1 of 3 rows.
    EXPECT_EQ(w.lblRecord->text(), "1/3");
    EXPECT_TRUE(tableViewControlsEnabled());
    EXPECT_FALSE(w.MainViewState.SchemaViewShown);
    openTablesMenu();
    EXPECT_TRUE(w.mnuTableSchema->isEnabled());
}

TEST_F(TableView, AnEmptyTableOpensLikeAnyOtherAndAnotherTableClosesTheFirst)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Order Details");
    // The counter outlives the test body: the window closes the table again at its end.
    auto closes = std::make_shared<int>(0);
    // Wraps the existing AfterClose so its work still runs while the closes are counted.
    w.LiteTable1->AfterClose = [closes, afterClose = w.LiteTable1->AfterClose](TDataSet *d) {
        ++*closes;
        afterClose(d);
    };
    openFromList("Empty");

    // Opening Empty closed Order Details exactly once.
    EXPECT_EQ(*closes, 1);
    EXPECT_TRUE(w.LiteTable1->Active());
    EXPECT_EQ(w.DBGrid1->ColumnCount(), 2);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    // With no rows the label reads 0/0.
    EXPECT_EQ(w.lblRecord->text(), "0/0");
    EXPECT_EQ(panel(spDatabase), w.MainViewState.StatusText + " [ Empty ]");
    EXPECT_TRUE(tableViewControlsEnabled());
}

TEST_F(TableView, AFailedOpenShowsTheMessageAloneAndLeavesTheViewClosed)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Order Details");
    // The status text is kept so the test can check that a failed open leaves it unchanged.
    const QString database = panel(spDatabase);
    dialogs.clear();
    // Called directly with a name that is not in the file.
    w.OpenTableInGrid("NoSuchTable");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_TRUE(dialogs.last().text.startsWith("no such table: NoSuchTable"))
        << dialogs.last().text.toStdString();
    EXPECT_FALSE(w.LiteTable1->Active());
    // The name stays set although the open failed.
    EXPECT_EQ(w.LiteTable1->TableName(), "NoSuchTable");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(panel(spDatabase), database);
    EXPECT_TRUE(tableViewControlsDisabled());
    // No wait cursor is left behind after the failure.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TableView, AnEditPostedWithTheNavigatorIsInTheFile)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Order Details");
    // Typed into the grid's cell: the model takes it as the cell editor hands it over.
    w.DataSource1->AutoEdit = true;
    // Row 1 is id 2, and column 1 is item.
    ASSERT_TRUE(w.DBGrid1->model()->setData(w.DBGrid1->model()->index(1, 1), "screw"));
    click("nbPost");

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    // Read on a separate connection, so the value is in the file and not only in the grid.
    SecondConnection other(database());
    EXPECT_EQ(other.text("SELECT item FROM \"Order Details\" WHERE id = 2"), "screw");

    // An inserted row first reads the rows again: one added meanwhile is there.
    ASSERT_TRUE(other.exec("INSERT INTO \"Order Details\" VALUES (4, 'pin', 40)"));
    // The insert reads the rows again first: 3 rows, plus the one added elsewhere, plus the new
    // row make 5.
    click("nbInsert");
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsInsert);
    EXPECT_EQ(w.LiteTable1->RecordCount(), 5);
    // id 5 is set by hand, so the new row sits beside the pin row posted elsewhere.
    w.LiteTable1->FieldByName("id")->SetAsInteger(5);
    w.LiteTable1->FieldByName("item")->SetAsString("rivet");
    click("nbPost");
    EXPECT_EQ(other.text("SELECT item FROM \"Order Details\" WHERE id = 5"), "rivet");
    EXPECT_EQ(other.text("SELECT item FROM \"Order Details\" WHERE id = 4"), "pin");
}

TEST_F(TableView, AnEditTheFileRefusesShowsTheErrorAndKeepsTheTypedValue)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Checked");
    // A code of 7 characters breaks length(code) <= 4.
    click("nbEdit");
    w.LiteTable1->FieldByName("code")->SetAsString("toolong");
    click("nbPost");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_TRUE(dialogs.last().text.contains("CHECK constraint failed"))
        << dialogs.last().text.toStdString();
    // The record stays in edit with the typed value, while the file keeps 'ab'.
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsEdit);
    EXPECT_EQ(w.LiteTable1->FieldByName("code")->AsString(), "toolong");
    EXPECT_EQ(SecondConnection(database()).text("SELECT code FROM Checked"), "ab");
}

TEST_F(TableView, AFailedRefreshBeforeAnInsertIsReportedAndTheInsertGoesOn)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Alpha");
    // The table is dropped elsewhere, so the refresh before the insert fails.
    ASSERT_TRUE(SecondConnection(database()).exec("DROP TABLE Alpha"));
    click("nbInsert");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    // The box puts Could not refresh. and a CRLF before the engine's message.
    EXPECT_TRUE(dialogs.last().text.startsWith("Could not refresh.\r\nno such table: Alpha"))
        << dialogs.last().text.toStdString();
    // The insert still starts after the box.
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsInsert);
}

TEST_F(TableView, AFailedRefreshLeavesTheRowsReadBefore)
{
    // The navigator's refresh reaches the standard error box; the refresh
    // before an insert reports "Could not refresh." and inserts among the
    // rows read before.
    TfrmCorvanemain &w = StartWithTables();
    // Each pass rebuilds the table, opens it, moves to record 2, drops it elsewhere and then
    // clicks one button.
    for (const char *button : {"nbRefresh", "nbInsert"}) {
        // IF NOT EXISTS and INSERT OR IGNORE do nothing on the first pass and rebuild the dropped
        // table on the second.
        SecondConnection(database())
            .exec("CREATE TABLE IF NOT EXISTS \"Order Details\"(id INTEGER PRIMARY KEY,"
                  " item TEXT, qty INTEGER);"
                  "INSERT OR IGNORE INTO \"Order Details\" VALUES (1, 'bolt', 10),"
                  " (2, 'nut', 20), (3, 'washer', 30);");
        OpenListedTable(w, "Order Details");
        w.LiteTable1->SetRecNo(2);
        ASSERT_EQ(w.lblRecord->text(), "2/3");
        ASSERT_TRUE(SecondConnection(database()).exec("DROP TABLE \"Order Details\""));
        dialogs.clear();
        click(button);

        const bool insert = QString(button) == "nbInsert";
        ASSERT_EQ(dialogs.shown.size(), 1) << button;
        EXPECT_EQ(dialogs.last().kind, insert ? RecordingDialogs::Kind::MessageDlg
                                              : RecordingDialogs::Kind::ShowException)
            << button;
        EXPECT_EQ(dialogs.last().text, QString(insert ? "Could not refresh.\r\n" : "")
                                           + "no such table: Order Details")
            << button;
        // Memo cells show "(MEMO)": their values are what the editor gets.
        QAbstractItemModel *model = w.DBGrid1->model();
        // The insert adds its new row to the 3 read before, giving 4; the refresh keeps 3.
        const int rows = insert ? 4 : 3;
        EXPECT_EQ(w.LiteTable1->RecordCount(), rows) << button;
        EXPECT_EQ(model->rowCount(), rows) << button;
        EXPECT_EQ(w.LiteTable1->RecNo(), 2) << button;
        EXPECT_EQ(w.lblRecord->text(), QString("2/%1").arg(rows)) << button;
        EXPECT_EQ(model->data(model->index(0, 1), Qt::EditRole).toString(), "bolt") << button;
        const auto name = [&](int row) {
            return model->data(model->index(row, 1), Qt::EditRole).toString();
        };
        EXPECT_EQ(name(rows - 1), "washer") << button;
        // On insert the new, empty row takes the place of record 2 and pushes nut down, while
        // washer stays last.
        EXPECT_EQ(name(1), insert ? "" : "nut") << button;
        EXPECT_EQ(w.LiteTable1->State(),
                  insert ? TDataSetState::dsInsert : TDataSetState::dsBrowse)
            << button;
        // Cancel drops a pending insert before the next pass.
        w.LiteTable1->Cancel();
    }
}

TEST_F(TableView, CloseTableEmptiesTheGridAndResetsTheStatusAndTheItems)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Order Details");
    // The menu item is clicked by name, like a button.
    click("mnuTableClose");

    EXPECT_FALSE(w.LiteTable1->Active());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(w.DBGrid1->ColumnCount(), 0);
    EXPECT_EQ(panel(spView), "");
    EXPECT_EQ(panel(spFieldType), "");
    EXPECT_EQ(panel(spDatabase), w.MainViewState.StatusText);
    EXPECT_EQ(w.lblRecord->text(), "");
    EXPECT_TRUE(tableViewControlsDisabled());
    openTablesMenu();
    EXPECT_FALSE(w.mnuTableSchema->isEnabled());
    // The name stays after the close.
    EXPECT_EQ(w.LiteTable1->TableName(), "\"Order Details\"");
}

TEST_F(TableView, TheTablesMenuEnablesTheSchemaItemOnlyWhileTheGridShowsTheTable)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Alpha");
    // A query takes over the grid's data source while the table stays open behind it.
    w.LiteQuery1->SetSQLText("SELECT 1 AS one");
    w.LiteQuery1->Open();
    w.DataSource1->SetDataSet(w.LiteQuery1);
    openTablesMenu();
    // The schema item follows the grid's data set, not whether the table is open.
    EXPECT_FALSE(w.mnuTableSchema->isEnabled());
    // The table stays open behind the query, with its delete button.
    EXPECT_TRUE(w.LiteTable1->Active());
    EXPECT_TRUE(w.btnTableDelete->isEnabled());

    w.DataSource1->SetDataSet(w.LiteTable1);
    openTablesMenu();
    EXPECT_TRUE(w.mnuTableSchema->isEnabled());
}

TEST_F(TableView, NoToTheDropQuestionChangesNothing)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Order Details");
    // The recorded dialogs answer the question with No.
    dialogs.answers = {mrNo};
    click("btnTableDelete");

    // Only the question box appears.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(w.LiteTable1->Active());
    EXPECT_TRUE(tableViewControlsEnabled());
    EXPECT_TRUE(SecondConnection(database()).tableExists("Order Details"));
}

TEST_F(TableView, TheDropAsksAboutTheOpenTableAndDropsExactlyThatOneWhateverTheListSelects)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Order Details");
    // The list refilled meanwhile selects its first entry and leaves the button on.
    click("btnTblListUpdate");
    // After the refresh Alpha is the selected entry, a different table from the open one.
    ASSERT_EQ(w.lbTables->currentItem()->text(), "Alpha");
    ASSERT_TRUE(w.btnTableDelete->isEnabled());
    // The query holds other text, so the test can see that the drop replaces it.
    w.LiteQuery1->SetSQLText("SELECT * FROM Alpha");
    dialogs.answers = {mrYes};
    click("btnTableDelete");

    ASSERT_GE(dialogs.shown.size(), 1);
    const RecordingDialogs::Shown &question = dialogs.shown.first();
    EXPECT_EQ(question.text, "Delete this Table: Order Details\r\nDeletion cannot be reversed!");
    EXPECT_EQ(question.type, TMsgDlgType::mtWarning);
    EXPECT_EQ(question.buttons, mbYes | mbNo);
    // No is the default button, so Enter does not drop.
    EXPECT_EQ(question.defaultButton, mbNo);
    EXPECT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();

    SecondConnection other(database());
    EXPECT_FALSE(other.tableExists("Order Details"));
    for (const char *kept : {"Alpha", "Checked", "Empty"})
        EXPECT_TRUE(other.tableExists(kept)) << kept;
    // The drop statement quotes the name and ends in a CRLF.
    EXPECT_EQ(w.LiteQuery1->SQLText(), "DROP TABLE \"Order Details\"\r\n");
    EXPECT_EQ(w.lbTables->findItems("Order Details", Qt::MatchExactly).size(), 0);
    // The four tables less the dropped one.
    EXPECT_EQ(w.lbTables->count(), 3);
    EXPECT_EQ(w.lbFields->count(), 0);
    EXPECT_FALSE(w.LiteTable1->Active());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(tableViewControlsDisabled());
    // The status bar still names the dropped table's view.
    EXPECT_EQ(panel(spView), "Table View");
    EXPECT_EQ(panel(spDatabase), w.MainViewState.StatusText + " [ \"Order Details\" ]");
}

TEST_F(TableView, ANameWithQuotesAndALineBreakIsDroppedAsOneName)
{
    TfrmCorvanemain &w = StartWithTables();
    // Two names that differ only in their line break; dropping one keeps the other.
    const QString lf = "odd \"x\"\nname", crlf = "odd \"x\"\r\nname";
    SecondConnection other(database());
    // Doubled quotes in the SQL stand for the single quotes in each name.
    ASSERT_TRUE(other.exec("CREATE TABLE \"odd \"\"x\"\"\nname\"(a); "
                           "CREATE TABLE \"odd \"\"x\"\"\r\nname\"(a);"));
    OpenListedTable(w, lf);
    ASSERT_TRUE(w.LiteTable1->Active());
    dialogs.answers = {mrYes};
    click("btnTableDelete");

    // The question shows the name unquoted, line break included.
    EXPECT_EQ(dialogs.shown.first().text,
              "Delete this Table: " + lf + "\r\nDeletion cannot be reversed!");
    EXPECT_FALSE(other.tableExists(lf));
    EXPECT_TRUE(other.tableExists(crlf));
}

TEST_F(TableView, AFailedDropShowsThePlainMessageAndKeepsTheViewClosed)
{
    TfrmCorvanemain &w = StartWithTables();
    openFromList("Alpha");
    // BEGIN IMMEDIATE on a second connection holds a write lock, so the drop fails with a locked
    // error.
    SecondConnection locker(database());
    ASSERT_TRUE(locker.exec("BEGIN IMMEDIATE"));
    dialogs.answers = {mrYes};
    click("btnTableDelete");

    // Two boxes: the question, then the plain message.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowMessage);
    EXPECT_TRUE(dialogs.last().text.contains("locked")) << dialogs.last().text.toStdString();
    // The table was closed before the drop, so it stays closed.
    EXPECT_FALSE(w.LiteTable1->Active());
    EXPECT_TRUE(tableViewControlsDisabled());
    // The rollback releases the lock, and Alpha is still there.
    locker.exec("ROLLBACK");
    EXPECT_TRUE(locker.tableExists("Alpha"));
}

TEST_F(TableView, TablesNamedLikeKeywordsOfTheEngineOpenAndDrop)
{
    TfrmCorvanemain &w = StartWithTables();
    SecondConnection other(database());
    ASSERT_TRUE(other.exec("CREATE TABLE \"limit\"(a); INSERT INTO \"limit\" VALUES (1);"
                           "CREATE TABLE \"Pragma\"(b); INSERT INTO \"Pragma\" VALUES (2), (3);"
                           "CREATE TABLE \"replace\"(c);"));
    click("btnTblListUpdate");
    // Each name with its expected row count.
    const std::pair<const char *, int> tables[] = {{"limit", 1}, {"Pragma", 2}, {"replace", 0}};
    for (const auto &[name, rows] : tables) {
        dialogs.clear();
        openFromList(name);
        EXPECT_TRUE(dialogs.shown.isEmpty()) << name << dialogs.texts().join("|").toStdString();
        ASSERT_TRUE(w.LiteTable1->Active()) << name;
        EXPECT_EQ(w.LiteTable1->RecordCount(), rows) << name;
        dialogs.answers = {mrYes};
        click("btnTableDelete");
        // Only the question box, with no error after it.
        EXPECT_EQ(dialogs.shown.size(), 1) << name << dialogs.texts().join("|").toStdString();
        EXPECT_FALSE(other.tableExists(name)) << name;
    }
    for (const char *kept : {"Alpha", "Checked", "Empty", "Order Details"})
        EXPECT_TRUE(other.tableExists(kept)) << kept;
}

TEST_F(TableView, ANameThatWouldCarryASecondStatementIsRefusedAtOpenAndAtTheDrop)
{
    // The name as it would reach the table view if the quoting ever let it
    // through unchanged.
    TfrmCorvanemain &w = StartWithTables();
    // A tab-separated name carrying a second statement; the window is expected to refuse SQL that
    // holds more than one statement.
    const QString name = "Alpha;DROP\tTABLE\tEmpty";
    // Called directly, since the list holds no such entry.
    w.OpenTableInGrid(name);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "SQL text refused: it holds more than one statement.");
    EXPECT_FALSE(w.LiteTable1->Active());

    dialogs.clear();
    dialogs.answers = {mrYes};
    // Called directly while the table view still holds the refused name.
    w.btnTableDeleteClick();
    // The question, then the refusal.
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowMessage);
    EXPECT_EQ(dialogs.last().text, "SQL text refused: it holds more than one statement.");
    SecondConnection other(database());
    // Neither table was dropped.
    EXPECT_TRUE(other.tableExists("Alpha"));
    EXPECT_TRUE(other.tableExists("Empty"));
}

TEST_F(TableView, ADoubleClickOnATableDroppedElsewhereShowsOneBox)
{
    TfrmCorvanemain &w = StartWithTables();
    // Dropped elsewhere while the list still shows it.
    ASSERT_TRUE(SecondConnection(database()).exec("DROP TABLE Empty"));
    // Not the selected entry: the double-click's first press selects it.
    const QList<QListWidgetItem *> items = w.lbTables->findItems("Empty", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // The entry must start unselected, so the first press selects it.
    ASSERT_FALSE(items.first()->isSelected());
    openFromList("Empty");

    // Selecting reads the columns and the double-click opens the table, both against a missing
    // table, yet only one box is expected.
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.last().text, "no such table: Empty");
    EXPECT_FALSE(w.LiteTable1->Active());

    // A later double-click on the entry, now selected, reports the open again.
    dialogs.clear();
    openFromList("Empty");
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(dialogs.last().text.startsWith("no such table: Empty"));
}
