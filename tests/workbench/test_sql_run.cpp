// "Open/Exec SQL" on the real window: results, statements without rows,
// failures, the classification's effects and the wait cursor.
#include "test_sql_run_fixture.h"

#include "platform/core/Exception.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ScreenCursor.h"
#include "shell/StatusBarLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

using SqlRun = SqlRunFixture;

TEST_F(SqlRun, ZeroRowSelectOpensTheGridWithItsColumns)
{
    TfrmCorvanemain &w = win();
    // The first run and the three lines after it put the window into the opposite state, so this
    // run has to change it back.
    runSql("SELECT 1 AS x, 2 AS y, 3 AS z");
    w.mnuTableClose->setEnabled(true);
    w.MainViewState.SchemaViewShown = true;
    w.HideNavigatorRefresh();

    // WHERE 0 gives no rows, yet the grid still gets the result's two columns.
    runSql("SELECT id, a FROM t WHERE 0");

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    ASSERT_TRUE(w.LiteQuery1->Active());
    EXPECT_EQ(w.LiteQuery1->RecordCount(), 0);
    EXPECT_EQ(w.DataSource1->DataSet(), w.LiteQuery1);
    ASSERT_EQ(w.DBGrid1->ColumnCount(), 2);
    EXPECT_EQ(w.DBGrid1->ColumnFieldName(0), "id");
    EXPECT_EQ(w.DBGrid1->ColumnFieldName(1), "a");
    // The database panel is the status text with " [ > SQL < ]" appended.
    EXPECT_EQ(panel(spDatabase), w.MainViewState.StatusText + " [ > SQL < ]");
    EXPECT_EQ(panel(spView), "SQL View");
    // The time panel shows either "< 10ms" or seconds with three decimals, with either decimal
    // separator.
    EXPECT_TRUE(
        QRegularExpression("^(< 10ms|\\d+[.,]\\d{3} s)$").match(panel(spQueryTime)).hasMatch())
        << panel(spQueryTime).toStdString();
    EXPECT_TRUE(refreshShown());
    const int base = w.MainViewState.NavigatorBaseWidth;
    // With the refresh button shown the navigator widens by a ninth of its base width, for example
    // 90 becomes 100.
    EXPECT_EQ(w.DBNavigator1->width(), base + base / 9);
    EXPECT_TRUE(w.LiteQuery1->ReadOnly()) << "\"&Req. Live\" is not ticked";
    EXPECT_FALSE(w.mnuTableClose->isEnabled());
    EXPECT_FALSE(w.MainViewState.SchemaViewShown);
    EXPECT_FALSE(w.btnCommit->isEnabled());
    EXPECT_FALSE(w.btnRollBack->isEnabled());
}

TEST_F(SqlRun, ARunWithRowsStartsAtTheFirstRowOfTheNewResult)
{
    runSql("SELECT a FROM t ORDER BY id");
    // Moving to the last row makes the next check show that a new run starts over at row 1.
    win().LiteQuery1->Last();
    runSql("SELECT a FROM t ORDER BY id DESC");
    ASSERT_TRUE(win().LiteQuery1->Active());
    // In descending order the first row is id 2, whose a is "two".
    EXPECT_EQ(win().LiteQuery1->RecNo(), 1);
    EXPECT_EQ(win().LiteQuery1->Field(0)->AsString(), "two");
}

// How a run classifies its text, and what follows: the refresh button, the
// "&Req. Live" box and the result's read-only flag.
struct Classified
{
    const char *sql;
    // True when the run is expected to hide the refresh button, untick "&Req. Live" and give a
    // read-only result.
    bool modifying;
    // False when the statement returns nothing to show, so the run reports that and closes the
    // query.
    bool rows;
};

class SqlRunClassification : public SqlRunFixture, public ::testing::WithParamInterface<Classified>
{
};

TEST_P(SqlRunClassification, SetsRefreshButtonReqLiveAndReadOnly)
{
    const Classified c = GetParam();
    TfrmCorvanemain &w = win();
    // Ticking the box first makes any unticking by the run visible.
    w.chkReqLive->setChecked(true);
    // Start from the opposite state, so the run must change it.
    c.modifying ? w.ShowNavigatorRefresh() : w.HideNavigatorRefresh();

    runSql(QString::fromUtf8(c.sql));

    EXPECT_EQ(refreshShown(), !c.modifying);
    EXPECT_EQ(w.chkReqLive->isChecked(), !c.modifying);
    if (c.rows) {
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
        ASSERT_TRUE(w.LiteQuery1->Active());
        EXPECT_EQ(w.LiteQuery1->ReadOnly(), c.modifying);
    } else {
        EXPECT_EQ(dialogs.texts(), QStringList{"SQL statement without rows display."});
        EXPECT_FALSE(w.LiteQuery1->Active());
    }
}

// The cases show that the check is on the text and case-sensitive: "UPDATE " inside a string
// literal and capital "DELETE" count, while lower-case "delete" and the column last_update do not.
INSTANTIATE_TEST_SUITE_P(SqlRun, SqlRunClassification,
                         ::testing::Values(Classified{"SELECT * FROM sqlite_master", true, true},
                                           Classified{"select name from\r\nsqlite_master", true,
                                                      true},
                                           Classified{"SELECT\tsqlite_version()", false, true},
                                           Classified{"SELECT 'UPDATE ' AS x", true, true},
                                           Classified{"SELECT last_update FROM t", false, true},
                                           Classified{"delete from t where id = 1", false, false},
                                           Classified{"DELETE FROM t WHERE id = 1", true, false}));

TEST_F(SqlRun, ALiveResultOfTheEnginesOwnTableIsReadOnlyHoweverItIsNamed)
{
    TfrmCorvanemain &w = win();
    // AUTOINCREMENT makes the engine keep a row for s in its own sqlite_sequence table.
    exec("CREATE TABLE s(id INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO s DEFAULT VALUES;");
    // None of these holds " sqlite_", so the run itself keeps "&Req. Live".
    for (const char *sql :
         {"SELECT rowid, * FROM\"sqlite_sequence\"", "SELECT rowid, * FROM main.SQLite_Sequence",
          "SELECT rowid, * FROM\tsqlite_sequence"}) {
        w.chkReqLive->setChecked(true);
        runSql(sql);
        ASSERT_TRUE(w.LiteQuery1->Active()) << sql;
        EXPECT_TRUE(w.chkReqLive->isChecked()) << sql;
        EXPECT_FALSE(w.LiteQuery1->ReadOnly()) << sql;
        // Not read-only by flag, but the result still cannot be modified.
        EXPECT_FALSE(w.LiteQuery1->CanModify()) << sql;
    }
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(SqlRun, ALowerCaseDeleteIsCarriedOut)
{
    runSql("delete from t");
    // Even without the classification the lower-case statement runs, and t ends up empty.
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), 0);
}

TEST_F(SqlRun, AFailureOutsideATransactionShowsTheEngineMessageAndLeavesTheGridEmpty)
{
    TfrmCorvanemain &w = win();
    runSql("SELECT a FROM t");
    const QString time = panel(spQueryTime);
    const QString database = panel(spDatabase);
    // These controls are set by hand so the failing run has to reset each of them.
    w.btnCommit->setEnabled(true);
    w.btnRollBack->setEnabled(true);
    w.mnuSQLdisconnect->setEnabled(true);
    w.lblRecord->setText("Record: 1");

    runSql("SELEC a FROM t");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith("SQL error:\r\n"))
        << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains("syntax error"));
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    // The error box comes without a beep.
    EXPECT_EQ(dialogs.beeps, 0);
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_EQ(panel(spView), "");
    EXPECT_EQ(panel(spFieldType), "");
    // The time and database panels keep the previous run's values, while view and field type are
    // cleared.
    EXPECT_EQ(panel(spQueryTime), time);
    EXPECT_EQ(panel(spDatabase), database);
    // The closed result's own event.
    EXPECT_FALSE(w.mnuSQLdisconnect->isEnabled());
    EXPECT_EQ(w.lblRecord->text(), "");
    // Whatever the buttons showed before, they show the engine's state after.
    EXPECT_FALSE(w.btnCommit->isEnabled());
    EXPECT_FALSE(w.btnRollBack->isEnabled());
}

TEST_F(SqlRun, WithoutConnectionOnlyTheWarningShows)
{
    runSql("SELECT a FROM t");
    // With the connection closed only the warning appears, and the grid's view panel stays as it
    // was.
    win().LiteConnection1->Close();
    const QString view = panel(spView);
    runSql("SELECT 1");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "Database not connected.");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(panel(spView), view);
}

TEST_F(SqlRun, AnEmptyStatementWarnsAfterTheGridWasClosed)
{
    runSql("SELECT a FROM t");
    // The grid is closed before the emptiness check, so the previous result is gone even though
    // nothing runs.
    runSql(" \r\n\t ");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "SQL statement area is empty!");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtWarning);
    EXPECT_FALSE(win().LiteQuery1->Active());
    EXPECT_EQ(panel(spView), "");
}

TEST_F(SqlRun, TheRepositoryTabHoldsNoStatement)
{
    // Text typed into tab 8 is treated as an empty statement.
    typeSql(8, "SELECT a FROM t");
    Guarded([this] { win().btnExecSQLClick(); });
    EXPECT_EQ(dialogs.texts(), QStringList{"SQL statement area is empty!"});
    EXPECT_FALSE(win().LiteQuery1->Active());
}

TEST_F(SqlRun, TheTextRunsAsTypedUntrimmed)
{
    // A trailing comment and blank lines reach the engine as typed.
    runSql("\r\n  SELECT a FROM t WHERE id = 2 -- last\r\n\r\n");
    ASSERT_TRUE(win().LiteQuery1->Active());
    EXPECT_EQ(win().LiteQuery1->Field(0)->AsString(), "two");
    // The query's text keeps its leading CR/LF and indentation, so nothing is trimmed.
    EXPECT_TRUE(
        win().LiteQuery1->SQLText().startsWith("\r\n  SELECT a FROM t WHERE id = 2 -- last\r\n"))
        << win().LiteQuery1->SQLText().toStdString();
}

// The wait cursor shows while the query opens and is gone afterwards on
// every way out, also when a step after the open fails.
struct CursorCase
{
    const char *name;
    const char *sql;
    // When set, AfterScroll throws so that a step after a successful open fails.
    bool failAfterOpen;
    const char *box; // the one box expected, "" for none
};

class SqlRunCursor : public SqlRunFixture, public ::testing::WithParamInterface<CursorCase>
{
};

TEST_P(SqlRunCursor, ShowsWhileOpeningAndIsRestored)
{
    const CursorCase c = GetParam();
    TLiteQuery *query = win().LiteQuery1;
    TCursor during = TCursor::crDefault;
    // The original handler is kept and called from the wrapper, so the query's own BeforeOpen work
    // still runs while the cursor is sampled.
    const TDataSet::Event beforeOpen = query->BeforeOpen;
    query->BeforeOpen = [&](TDataSet *d) {
        during = ScreenCursor();
        beforeOpen(d);
    };
    if (c.failAfterOpen)
        query->AfterScroll = [](TDataSet *) { throw EDatabaseError("moving failed"); };

    runSql(QString::fromUtf8(c.sql));

    // Crossing the open showed the SQL wait cursor, and every way out restored the default one.
    EXPECT_EQ(during, TCursor::crSQLWait);
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
    const QString expected = QString::fromUtf8(c.box);
    if (expected.isEmpty()) {
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    } else {
        ASSERT_EQ(dialogs.shown.size(), 1);
        // startsWith is used because engine text follows the fixed prefix.
        EXPECT_TRUE(dialogs.last().text.startsWith(expected)) << dialogs.last().text.toStdString();
    }
}

// The name generator turns each case's name into the test name's suffix, such as "noRows".
INSTANTIATE_TEST_SUITE_P(
    SqlRun, SqlRunCursor,
    ::testing::Values(CursorCase{"rows", "SELECT a FROM t", false, ""},
                      CursorCase{"noRows", "UPDATE t SET a = 'b'", false,
                                 "SQL statement without rows display."},
                      CursorCase{"failure", "SELECT nope FROM t", false, "SQL error:\r\n"},
                      CursorCase{"stepAfterOpenFails", "SELECT a FROM t", true, "moving failed"}),
    [](const ::testing::TestParamInfo<CursorCase> &info) { return std::string(info.param.name); });

TEST_F(SqlRun, OnlyCapitalSchemaKeywordsRefreshTheTablesList)
{
    ASSERT_TRUE(tablesListShowsT());
    // The lower-case CREATE runs, as the no-rows notice shows, but does not refresh the tables
    // list.
    runSql("create table lower1(a)");
    EXPECT_EQ(dialogs.texts(), QStringList{"SQL statement without rows display."});
    EXPECT_FALSE(listedTables().contains("lower1"));
    runSql("CREATE TABLE upper1(a)");
    // The capital CREATE refreshes the list, which then also picks up lower1.
    EXPECT_TRUE(listedTables().contains("upper1"));
    EXPECT_TRUE(listedTables().contains("lower1"));
    // A failing schema change refreshes too.
    exec("CREATE TABLE quiet(a)");
    runSql("DROP TABLE nosuch");
    EXPECT_TRUE(dialogs.last().text.startsWith("SQL error:\r\n"));
    EXPECT_TRUE(listedTables().contains("quiet"));
}
