/*
 * Exercises the compact and params commands. Compact runs VACUUM through LiteQuery1, so the query
 * is left with "VACUUM;" as its SQL and no open result. It then reports success or the SQL error
 * in a box and puts the screen cursor back. Params shows, in one ShowMessage, text built from the
 * connection's options, adding the database line only while connected. DatabaseCommandsParams is
 * an alias of the fixture, giving the params tests their own suite name.
 */
#include "test_database_commands_support.h"

#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/ScreenCursor.h"

namespace {

using Kind = RecordingDialogs::Kind;

// An empty subclass, so the compact tests run under their own suite name.
class DatabaseCommandsCompact : public DatabaseCommandsWindow
{
};

using DatabaseCommandsParams = DatabaseCommandsWindow;

} // namespace

TEST_F(DatabaseCommandsCompact, CompactVacuumsTheFileAndReportsSuccess)
{
    // Fills 200 rows with 4000-byte zero blobs and then deletes them, leaving free pages in the
    // file for VACUUM to remove.
    execOnFile(startDb(), "CREATE TABLE Big(b BLOB);"
                          "INSERT INTO Big SELECT zeroblob(4000) FROM"
                          " (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                          " WHERE i < 200) SELECT i FROM n);"
                          "DELETE FROM Big;");
    // Without free pages the later freelist_count of 0 would not show that VACUUM ran.
    ASSERT_NE(textOnFile(startDb(), "PRAGMA freelist_count"), "0");
    TfrmCorvanemain &w = Start();
    // An open query result beforehand, so the test can see that compact closes it.
    runSql("SELECT 1 AS one;");
    ASSERT_TRUE(w.LiteQuery1->Active());
    dialogs.clear();

    click("mnuDatabaseCompact");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(dialogs.last().text, "Database compacting successful.");
    EXPECT_EQ(textOnFile(startDb(), "PRAGMA freelist_count"), "0");
    // The query result is gone; the query keeps its new text.
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_EQ(w.LiteQuery1->SQL(), QStringList{"VACUUM;"});
    // The cursor must be back to crDefault after success, as it is after failure below.
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
    EXPECT_TRUE(w.LiteConnection1->Connected());
}

TEST_F(DatabaseCommandsCompact, CompactLeavesAnOpenTableView)
{
    execOnFile(startDb(), "CREATE TABLE T(a); INSERT INTO T VALUES (1), (2);");
    TfrmCorvanemain &w = Start();
    w.OpenTableInGrid("T");
    // Compact goes through LiteQuery1, so an open table view in LiteTable1 should survive it.
    ASSERT_TRUE(w.LiteTable1->Active());
    dialogs.clear();

    click("mnuDatabaseCompact");

    EXPECT_EQ(dialogs.last().text, "Database compacting successful.");
    EXPECT_TRUE(w.LiteTable1->Active());
    EXPECT_EQ(w.GridDataSet(), static_cast<TDataSet *>(w.LiteTable1));
}

TEST_F(DatabaseCommandsCompact, CompactFailuresShowTheSqlErrorAndRestoreTheCursor)
{
    TfrmCorvanemain &w = Start();
    // An open transaction makes the engine refuse VACUUM, giving a known error text.
    runSql("BEGIN; CREATE TABLE T(a);");
    ASSERT_TRUE(w.LiteConnection1->InTransaction());
    dialogs.clear();

    click("mnuDatabaseCompact");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(dialogs.last().text, "SQL error:\r\ncannot VACUUM from within a transaction");
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
    // The failed VACUUM leaves the transaction open and the query inactive, with its new text.
    EXPECT_TRUE(w.LiteConnection1->InTransaction());
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_EQ(w.LiteQuery1->SQL(), QStringList{"VACUUM;"});

    // Without a database the query refuses, shown the same way.
    click("mnuDatabaseClose");
    dialogs.clear();
    click("mnuDatabaseCompact");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "SQL error:\r\nDatabase not connected.");
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
    EXPECT_FALSE(w.LiteConnection1->Connected());
}

TEST_F(DatabaseCommandsParams, ParamsListsSevenLinesWhileOpenAndSixWhenClosed)
{
    writeIni("[SQLite]\r\nJournalMode=truncate\r\nUnicode=1\r\n"
             "[Data]\r\nDatabaseFile=" + dbPath("p.db3") + "\r\n");
    Start();
    click("mnuDataBaseParams");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, Kind::ShowMessage);
    // Seven lines while connected, the last naming the database; "truncate" from the INI is shown
    // as "Truncate".
    EXPECT_EQ(dialogs.last().text, "Database Params\r\n=========================\r\n"
                                   "JournalMode: Truncate\r\nString Format: Unicode\r\n"
                                   "LockingMode: Normal\r\nOpenMode: Create\r\n"
                                   "Database: ../work/p.db3\r\n");

    click("mnuDatabaseClose");
    click("mnuDataBaseParams");
    // Once closed, the Database line is left out and the other six lines stay the same.
    EXPECT_EQ(dialogs.last().text, "Database Params\r\n=========================\r\n"
                                   "JournalMode: Truncate\r\nString Format: Unicode\r\n"
                                   "LockingMode: Normal\r\nOpenMode: Create\r\n");
}

TEST_F(DatabaseCommandsParams, ParamsShowsTheConnectionsOptions)
{
    execOnFile(startDb(), "CREATE TABLE T(a);");
    // ForceCreate=0 turns OpenMode into ReadWrite; with no JournalMode in the INI the line reads
    // WAL.
    writeIni("[SQLite]\r\nForceCreate=0\r\n");
    Start();
    // The menu switch changes the String Format line to Unicode, so Params reads the live
    // connection options.
    click("mnuUnicode");
    click("mnuDataBaseParams");
    EXPECT_EQ(dialogs.last().text, "Database Params\r\n=========================\r\n"
                                   "JournalMode: WAL\r\nString Format: Unicode\r\n"
                                   "LockingMode: Normal\r\nOpenMode: ReadWrite\r\n"
                                   "Database: SQLite-Corvanedb.db3\r\n");
}
