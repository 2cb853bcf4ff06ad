/*
 * Exercises the tables and fields lists beside the SQL tabs. It checks how they fill from the
 * database at start and on refresh, which entries appear and in what order, and how the two check
 * boxes switch the lists panel and store the choice in the registry. It also checks what each
 * failure shows. Each test first fills the file through a separate connection and then starts the
 * main window, so the lists read what is on disk plus whatever the window's own connection changes
 * later. Dialogs are recorded rather than shown, so tests can assert exactly which boxes appeared.
 */
#include "test_table_lists_support.h"

#include "platform/db/LiteConnection.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

using TableLists = TableListsWindow;

namespace {

// One view, one index and, through AUTOINCREMENT and ANALYZE, the engine's own sqlite_sequence and
// sqlite_stat1 tables: the tables list must show none of them. The quoted and bracketed column
// names of Beta check that the fields list shows bare names.
const char *const Schema =
    "CREATE TABLE alpha(a1 INTEGER, a2 TEXT);"
    "CREATE TABLE Zeta(z1);"
    "CREATE TABLE Beta(\"b one\" TEXT, [from] INTEGER, b3);"
    "CREATE TABLE \"Order Details\"(id INTEGER PRIMARY KEY AUTOINCREMENT, qty);"
    "INSERT INTO \"Order Details\"(qty) VALUES (1);"
    "CREATE VIEW vAlpha AS SELECT * FROM alpha;"
    "CREATE INDEX ixAlpha ON alpha(a1);"
    "ANALYZE;";  // sqlite_stat1 beside the sqlite_sequence of the AUTOINCREMENT

} // namespace

TEST_F(TableLists, FillAtStartFromTheDatabaseWithoutViewsAndTheEnginesOwnTables)
{
    TfrmCorvanemain &w = startWithLists(Schema);

    // Binary order: capitals first; quoted names come without brackets.
    EXPECT_EQ(Entries(*w.lbTables), QStringList({"Beta", "Order Details", "Zeta", "alpha"}));
    EXPECT_EQ(SelectedRow(*w.lbTables), 0);
    // Beta's columns come in their declared order, not sorted, and no column starts selected.
    EXPECT_EQ(Entries(*w.lbFields), QStringList({"b one", "from", "b3"}));
    EXPECT_EQ(SelectedRow(*w.lbFields), -1);
    // The lists take the focus at start.
    EXPECT_TRUE(w.lbTables->hasFocus());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();

    // The shown state.
    EXPECT_TRUE(w.pnlTableSource->isVisible());
    EXPECT_TRUE(w.btnTblListUpdate->isVisible());
    EXPECT_TRUE(w.chkTablesListLeft->isChecked());
    EXPECT_TRUE(w.chkTableSource->isChecked());
    EXPECT_FALSE(w.pnlTablesList->isVisible());
    EXPECT_TRUE(w.MainSettings.TablesListView);
}

TEST_F(TableLists, ADatabaseWithoutTablesLeavesBothListsEmpty)
{
    // Only a view, so both lists stay empty. A refresh on an empty list leaves nothing selected
    // and raises no box.
    TfrmCorvanemain &w = startWithLists("CREATE VIEW v AS SELECT 1 AS one;");
    EXPECT_EQ(w.lbTables->count(), 0);
    EXPECT_EQ(w.lbFields->count(), 0);

    click("btnTblListUpdate");
    EXPECT_EQ(w.lbTables->count(), 0);
    EXPECT_EQ(SelectedRow(*w.lbTables), -1);
    EXPECT_EQ(w.lbFields->count(), 0);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(TableLists, RefreshFollowsCommitAndRollbackAndSelectsTheFirstTable)
{
    TfrmCorvanemain &w = startWithLists(Schema);
    // Row 3 is alpha in the binary order.
    ClickRow(*w.lbTables, 3);
    ASSERT_EQ(Entries(*w.lbFields), QStringList({"a1", "a2"}));
    // The focus is moved away so the test can see that the refresh does not take it back.
    w.pgctrlSQL->setFocus();

    // A table created inside a transaction is listed at once, and gone again
    // after the rollback.
    w.LiteConnection1->ExecSQL("BEGIN; CREATE TABLE Alpha2(x, y);");
    // The handler is called directly. Alpha2 is not committed yet, so the list must read through
    // the window's own connection to see it. It sorts first because A comes before B.
    w.btnTblListUpdateClick();
    EXPECT_EQ(Entries(*w.lbTables),
              QStringList({"Alpha2", "Beta", "Order Details", "Zeta", "alpha"}));
    EXPECT_EQ(SelectedRow(*w.lbTables), 0);
    EXPECT_EQ(Entries(*w.lbFields), QStringList({"x", "y"}));
    EXPECT_FALSE(w.lbTables->hasFocus());   // the focus does not move

    w.LiteConnection1->Rollback();
    w.btnTblListUpdateClick();
    EXPECT_EQ(Entries(*w.lbTables), QStringList({"Beta", "Order Details", "Zeta", "alpha"}));
    EXPECT_EQ(Entries(*w.lbFields), QStringList({"b one", "from", "b3"}));

    // A committed drop of Beta makes Order Details the first entry, and its columns fill the
    // fields list.
    w.LiteConnection1->ExecSQL("BEGIN; DROP TABLE Beta; COMMIT;");
    click("btnTblListUpdate");
    EXPECT_EQ(Entries(*w.lbTables), QStringList({"Order Details", "Zeta", "alpha"}));
    EXPECT_EQ(Entries(*w.lbFields), QStringList({"id", "qty"}));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(TableLists, TheTwoTablesBoxesSwitchThePanelAndTheSettingFollows)
{
    // The lists are stored as hidden, so the start must not read them.
    execOnFile(Schema);
    storeListsShown(false);
    TfrmCorvanemain &w = Start();

    // Hidden at start: only the box under the SQL tabs shows, unchecked.
    EXPECT_FALSE(w.pnlTableSource->isVisible());
    EXPECT_TRUE(w.chkTableSource->isVisible());
    EXPECT_FALSE(w.chkTableSource->isChecked());
    // isVisibleTo the panel checks the button's own state, because inside the hidden panel
    // isVisible would be false in any case.
    EXPECT_FALSE(w.btnTblListUpdate->isVisibleTo(w.pnlTableSource));
    EXPECT_EQ(w.lbTables->count(), 0);

    // The window must be active for the focus check after the click.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    click("chkTableSource");
    EXPECT_TRUE(w.pnlTableSource->isVisible());
    EXPECT_FALSE(w.pnlTablesList->isVisible());
    EXPECT_TRUE(w.chkTablesListLeft->isChecked());
    EXPECT_TRUE(w.btnTblListUpdate->isVisible());
    EXPECT_TRUE(w.MainSettings.TablesListView);
    EXPECT_EQ(Entries(*w.lbTables), QStringList({"Beta", "Order Details", "Zeta", "alpha"}));
    EXPECT_EQ(SelectedRow(*w.lbTables), 0);
    EXPECT_TRUE(w.lbTables->hasFocus());
    EXPECT_EQ(Entries(*w.lbFields), QStringList({"b one", "from", "b3"}));

    // Unchecking the box under the lists hides them and brings back the other
    // box, unchecked; the lists keep their entries.
    click("chkTablesListLeft");
    EXPECT_FALSE(w.pnlTableSource->isVisible());
    EXPECT_TRUE(w.pnlTablesList->isVisible());
    EXPECT_FALSE(w.chkTableSource->isChecked());
    EXPECT_FALSE(w.btnTblListUpdate->isVisibleTo(w.pnlTableSource));
    EXPECT_FALSE(w.MainSettings.TablesListView);
    EXPECT_EQ(w.lbTables->count(), 4);

    // Checking it again reads the lists afresh.
    w.LiteConnection1->ExecSQL("CREATE TABLE AAA(q)");
    // AAA sorts before Beta, so a list read afresh puts it first; a list that was only shown again
    // would not hold it.
    click("chkTableSource");
    EXPECT_TRUE(w.pnlTableSource->isVisible());
    EXPECT_EQ(Entries(*w.lbTables).first(), "AAA");
    EXPECT_EQ(Entries(*w.lbFields), QStringList({"q"}));

    // The switch outlives the run.
    ASSERT_TRUE(Close());
    // Read after Close: this is the value left in the registry for the next start.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(MainSettingsRegistryKey, false));
    EXPECT_TRUE(reg.ReadBool("TablesListView"));
}

TEST_F(TableLists, SelectingATableListsItsColumnsAndDisablesTheDeleteButton)
{
    TfrmCorvanemain &w = startWithLists(Schema);
    // Both are enabled by hand so the effect of the click on them can be seen.
    w.btnTableDelete->setEnabled(true);
    w.lblTableDelete->setEnabled(true);

    // Row 1 is Order Details.
    ClickRow(*w.lbTables, 1);
    EXPECT_EQ(Entries(*w.lbFields), QStringList({"id", "qty"}));
    EXPECT_FALSE(w.btnTableDelete->isEnabled());
    EXPECT_FALSE(w.lblTableDelete->isEnabled());

    // The keyboard selects as the mouse does.
    w.btnTableDelete->setEnabled(true);
    w.lbTables->setFocus();
    // Down from Order Details reaches Zeta at row 2.
    QTest::keyClick(w.lbTables, Qt::Key_Down);
    EXPECT_EQ(SelectedRow(*w.lbTables), 2);
    EXPECT_EQ(Entries(*w.lbFields), QStringList({"z1"}));
    EXPECT_FALSE(w.btnTableDelete->isEnabled());

    // The program's own selection (the refresh) is no click: the button stays.
    w.btnTableDelete->setEnabled(true);
    click("btnTblListUpdate");
    // The refresh selects row 0 itself, yet the button keeps the state set just before it.
    EXPECT_TRUE(w.btnTableDelete->isEnabled());
}

TEST_F(TableLists, AColumnListThatCannotBeReadShowsTheMessageAloneAndTheClickGoesOn)
{
    TfrmCorvanemain &w = startWithLists(Schema);
    w.btnTableDelete->setEnabled(true);
    // Zeta is dropped behind the window's back, so the list still holds it and reading its columns
    // fails.
    execOnFile("DROP TABLE Zeta;");

    // Row 2 is Zeta.
    ClickRow(*w.lbTables, 2);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::MessageDlg);
    // The engine's message is shown as it is, in an error box with only OK.
    EXPECT_EQ(dialogs.shown[0].text, "no such table: Zeta");
    EXPECT_EQ(dialogs.shown[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.shown[0].buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(w.lbFields->count(), 0);
    // After the box the click handling goes on, so the delete button still ends disabled.
    EXPECT_FALSE(w.btnTableDelete->isEnabled());
}

TEST_F(TableLists, ATablesListThatCannotBeReadEndsTheHandlerInTheStandardBox)
{
    execOnFile(Schema);
    storeListsShown(false);
    TfrmCorvanemain &w = Start();
    // Hidden at start, so nothing has been read yet.
    ASSERT_EQ(w.lbTables->count(), 0);

    // A connection in exclusive locking mode keeps every reader out.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &other), SQLITE_OK);
    // The exclusive locking mode keeps the lock after BEGIN EXCLUSIVE until the rollback at the
    // end, so the window's next read of the schema fails.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    // Showing the lists starts the read that now fails.
    click("chkTableSource");
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    // The failure leaves the handler and reaches the standard exception box, unlike the fields
    // list, which shows its own message box.
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::ShowException);
    EXPECT_TRUE(dialogs.shown[0].text.contains("locked")) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(w.lbTables->count(), 0);
    EXPECT_EQ(w.lbFields->count(), 0);
    // The panel was shown before the failure; the steps after it did not run.
    EXPECT_TRUE(w.pnlTableSource->isVisible());
    EXPECT_FALSE(w.MainSettings.TablesListView);
    EXPECT_FALSE(w.btnTblListUpdate->isVisibleTo(w.pnlTableSource));

    // Releases the lock, then the second connection.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(TableLists, WithoutAConnectionTheListsKeepWhatTheyHold)
{
    TfrmCorvanemain &w = startWithLists(Schema);
    // With the connection closed, the lists keep their entries.
    w.LiteConnection1->Close();

    // Any box from this click is cleared, so only the refresh's boxes are counted below.
    ClickRow(*w.lbTables, 2);
    dialogs.clear();

    // The tables stay; the columns of the first one cannot be read, which the
    // fields list reports in its own box.
    click("btnTblListUpdate");
    EXPECT_EQ(Entries(*w.lbTables), QStringList({"Beta", "Order Details", "Zeta", "alpha"}));
    EXPECT_EQ(SelectedRow(*w.lbTables), 0);
    EXPECT_EQ(w.lbFields->count(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.shown[0].text, "Database not connected.");
}
