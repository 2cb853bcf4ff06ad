/*
 * Drives the Database menu's select, create and close commands through the DatabaseCommandsWindow
 * fixture. Each test arranges files with execOnFile, starts the window, and may mark status bar
 * panels "stale" so that a later empty or rewritten panel proves the command touched it. A file
 * name queued in dialogs.files answers the next file dialog; clicking with nothing queued stands
 * for cancelling. A QSignalSpy on connectedChanged tells a real reconnect (two signals, close then
 * open) from a kept connection (none). Afterwards the tests read dialogs.shown, the connection,
 * the table and field lists, and the panels.
 */
#include "test_database_commands_support.h"

#include "platform/db/LiteQuery.h"

#include <QFileInfo>

namespace {

using Kind = RecordingDialogs::Kind;

// An empty subclass, so these tests run under their own suite name.
class DatabaseCommands : public DatabaseCommandsWindow
{
};

} // namespace

TEST_F(DatabaseCommands, SelectOpensAnotherFileAndRefreshesListsAndPanels)
{
    // Made before the start, so after the switch the tables list shows only Orders and the fields
    // list its two columns.
    execOnFile(dbPath("other.db3"), "CREATE TABLE Orders(id INTEGER, item TEXT);");
    // startWithLists ticks the table-source box, so the lists are filled and their refresh can be
    // seen.
    TfrmCorvanemain &w = startWithLists();
    QSignalSpy connects(w.LiteConnection1, &TLiteConnection::connectedChanged);
    markPanels({spView, spQueryTime, spFieldType});

    dialogs.files.push_back(dbPath("other.db3"));
    click("mnuDatabaseSelect");

    // Exactly one dialog, the open-file dialog: a successful select shows no box.
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    const auto &shown = dialogs.shown.first();
    EXPECT_EQ(shown.kind, Kind::OpenFile);
    EXPECT_EQ(shown.text, "Open SQLite Database");
    EXPECT_EQ(shown.file.filter, w.OpenDialog1.filter);
    EXPECT_EQ(shown.file.filterIndex, 1);
    // The start-up database is a bare name: the dialog starts in the current directory.
    EXPECT_EQ(shown.file.initialDir, "");

    EXPECT_TRUE(w.LiteConnection1->Connected());
    EXPECT_EQ(w.LiteConnection1->Database(), dbPath("other.db3"));
    EXPECT_EQ(connects.count(), 2);   // closed, then opened
    EXPECT_EQ(tables(), QStringList{"Orders"});
    EXPECT_EQ(w.lbFields->count(), 2);
    EXPECT_EQ(panel(spView), "");
    EXPECT_EQ(panel(spQueryTime), "");
    EXPECT_EQ(panel(spFieldType), "");
    // The panel shows the database in a relative form ("../work/other.db3"), not the absolute path
    // the dialog returned.
    EXPECT_EQ(panel(spDatabase), " Database: ../work/other.db3");
    EXPECT_EQ(w.MainViewState.StatusText, " Database: ../work/other.db3");
    EXPECT_EQ(panel(spStringFormat), "ANSI");
    // The setting keeps naming the start-up database.
    EXPECT_EQ(w.MainSettings.DatabaseFile, "SQLite-Corvanedb.db3");
}

TEST_F(DatabaseCommands, SelectStartsInTheFolderOfTheStartDatabaseOrElseTheDefaultFolder)
{
    const QString named = folder.file("dbs/named.db3");
    QDir().mkpath(folder.file("dbs"));
    // A database named with a folder on the command line makes the select dialog start in that
    // folder.
    Start({named});
    click("mnuDatabaseSelect");
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.last().file.initialDir, folder.file("dbs"));

    // Without a database name the folder setting, made absolute, is used.
    Discard();
    dialogs.clear();
    // DatabaseFile is left empty, so the dialog's start folder falls back to DefaultFolder,
    // written in Windows form.
    writeIni("[Data]\r\nDefaultFolder=.\\Data\r\nDatabaseFile=\r\n");
    Start();
    dialogs.clear();   // the failed start-up open
    click("mnuDatabaseSelect");
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.last().kind, Kind::OpenFile);
    // ".\Data" is read against the work folder, as ExpandedFolder does, giving workFolder() +
    // "/Data".
    EXPECT_EQ(dialogs.last().file.initialDir, workFolder() + "/Data");
}

TEST_F(DatabaseCommands, SelectingTheOpenFileKeepsTheConnectionButRefreshesTheRest)
{
    TfrmCorvanemain &w = startWithLists();
    // A temp table is tied to its connection, so it survives only if the connection is not
    // reopened.
    runSql("CREATE TEMP TABLE scratch(x);");   // lives only as long as the connection
    execOnFile(startDb(), "CREATE TABLE Added(a);");
    QSignalSpy connects(w.LiteConnection1, &TLiteConnection::connectedChanged);
    markPanels({spDatabase, spView, spQueryTime, spFieldType});
    dialogs.clear();

    dialogs.files.push_back(w.LiteConnection1->Database());
    click("mnuDatabaseSelect");

    // No connectedChanged signals: choosing the file that is already open keeps the connection.
    EXPECT_EQ(connects.count(), 0);
    EXPECT_TRUE(w.LiteConnection1->Connected());
    // This insert needs the temp table, so it checks that the connection really stayed.
    w.LiteConnection1->ExecSQL("INSERT INTO temp.scratch VALUES (1);");   // still there
    // The lists are still reread: Added, written through another connection, shows up.
    EXPECT_EQ(tables(), QStringList{"Added"});
    EXPECT_EQ(panel(spView), "");
    EXPECT_EQ(panel(spQueryTime), "");
    EXPECT_EQ(panel(spFieldType), "");
    EXPECT_EQ(panel(spDatabase), " Database: SQLite-Corvanedb.db3");
}

TEST_F(DatabaseCommands, AnotherSpellingOfTheOpenFileCountsAsAnotherFile)
{
    TfrmCorvanemain &w = Start({dbPath("same.db3")});
    QSignalSpy connects(w.LiteConnection1, &TLiteConnection::connectedChanged);

    // The path names the same file but is spelled differently; the comparison is by text, so it
    // reconnects.
    dialogs.files.push_back(workFolder() + "/./same.db3");
    click("mnuDatabaseSelect");

    EXPECT_EQ(connects.count(), 2);
    EXPECT_TRUE(w.LiteConnection1->Connected());
    // The connection keeps the spelling the dialog returned.
    EXPECT_EQ(w.LiteConnection1->Database(), workFolder() + "/./same.db3");
}

TEST_F(DatabaseCommands, SelectAfterCloseOpensTheSameFileAgain)
{
    execOnFile(startDb(), "CREATE TABLE Kept(a);");
    TfrmCorvanemain &w = startWithLists();
    click("mnuDatabaseClose");
    ASSERT_FALSE(w.LiteConnection1->Connected());

    // After close the connection still holds its database name, so choosing that name opens the
    // file again.
    dialogs.files.push_back(w.LiteConnection1->Database());
    click("mnuDatabaseSelect");

    EXPECT_TRUE(w.LiteConnection1->Connected());
    EXPECT_EQ(tables(), QStringList{"Kept"});
    EXPECT_EQ(panel(spDatabase), " Database: SQLite-Corvanedb.db3");
    EXPECT_EQ(panel(spStringFormat), "ANSI");
}

TEST_F(DatabaseCommands, SelectingAMissingFileCreatesItOnlyWhileCreateIsOn)
{
    TfrmCorvanemain &w = Start();
    // Without an INI setting that forbids it, selecting a missing file creates it and connects.
    dialogs.files.push_back(dbPath("new.db3"));
    click("mnuDatabaseSelect");
    EXPECT_TRUE(w.LiteConnection1->Connected());
    EXPECT_TRUE(QFileInfo::exists(dbPath("new.db3")));

    Discard();
    dialogs.clear();
    execOnFile(dbPath("start.db3"), "CREATE TABLE T(a);");
    // ForceCreate=0 forbids creating files, so the missing file below cannot be opened.
    writeIni("[SQLite]\r\nForceCreate=0\r\n[Data]\r\nDatabaseFile=start.db3\r\n");
    TfrmCorvanemain &w2 = startWithLists();
    ASSERT_TRUE(w2.LiteConnection1->Connected());
    const QString listed = tables().join(",");
    dialogs.files.push_back(dbPath("missing.db3"));
    click("mnuDatabaseSelect");

    // Two dialogs: the open-file dialog and then the error box.
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().kind, Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_TRUE(dialogs.last().text.startsWith("Database Error:\r\n"));
    // The prefix must be followed by the engine's own message, not stand alone.
    EXPECT_GT(dialogs.last().text.size(), QString("Database Error:\r\n").size());
    EXPECT_FALSE(w2.LiteConnection1->Connected());
    // The failed name stays on the connection even though it is not connected.
    EXPECT_EQ(w2.LiteConnection1->Database(), dbPath("missing.db3"));
    EXPECT_FALSE(QFileInfo::exists(dbPath("missing.db3")));
    // Neither the lists nor the status bar were refreshed.
    EXPECT_EQ(tables().join(","), listed);
    EXPECT_EQ(panel(spDatabase), " Database: start.db3");
}

TEST_F(DatabaseCommands, ReopeningTheSameFileThatFailsReachesTheStandardErrorBox)
{
    execOnFile(dbPath("start.db3"), "CREATE TABLE T(a);");
    writeIni("[SQLite]\r\nForceCreate=0\r\n[Data]\r\nDatabaseFile=start.db3\r\n");
    TfrmCorvanemain &w = Start();
    click("mnuDatabaseClose");
    // The file is removed while closed and creation is off, so reopening the same name must fail.
    ASSERT_TRUE(QFile::remove(dbPath("start.db3")));

    dialogs.files.push_back("start.db3");
    click("mnuDatabaseSelect");

    // This failure reaches the standard exception box, not the "Database Error:" box used when
    // another file fails.
    EXPECT_EQ(dialogs.last().kind, Kind::ShowException);
    EXPECT_FALSE(dialogs.last().text.startsWith("Database Error:"));
    EXPECT_FALSE(w.LiteConnection1->Connected());
    // The database panel stays as close left it, empty.
    EXPECT_EQ(panel(spDatabase), "");
}

TEST_F(DatabaseCommands, CancellingSelectChangesNothing)
{
    TfrmCorvanemain &w = Start();
    QSignalSpy connects(w.LiteConnection1, &TLiteConnection::connectedChanged);
    markPanels({spView});
    // No file is queued, so the dialog returns as if cancelled.
    click("mnuDatabaseSelect");
    EXPECT_EQ(connects.count(), 0);
    EXPECT_EQ(panel(spView), "stale");
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(DatabaseCommands, CreateOpensTheNewFileReportsItAndRefreshesListsAndPanels)
{
    TfrmCorvanemain &w = startWithLists();
    runSql("CREATE TABLE InOld(a);");
    markPanels({spView, spQueryTime, spFieldType});
    dialogs.clear();

    dialogs.files.push_back(dbPath("created.db3"));
    click("mnuDatabaseCreate");

    // Two dialogs: the save dialog, then the box reporting the new file.
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    const auto &dialog = dialogs.shown.first();
    EXPECT_EQ(dialog.kind, Kind::SaveFile);
    EXPECT_EQ(dialog.text, "");   // the platform's own title
    EXPECT_EQ(dialog.file.initialDir, workFolder());   // ".\" made absolute
    EXPECT_EQ(dialog.file.filter, w.dlgCreateDatabase.filter);
    EXPECT_EQ(dialog.file.defaultExt, "db3");
    EXPECT_TRUE(dialog.file.overwritePrompt);

    EXPECT_EQ(dialogs.last().kind, Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(dialogs.last().text,
              "Database:\r\n[" + dbPath("created.db3") + "]\r\nhas been created.");
    EXPECT_TRUE(w.LiteConnection1->Connected());
    EXPECT_TRUE(QFileInfo::exists(dbPath("created.db3")));
    EXPECT_TRUE(tables().isEmpty());
    EXPECT_EQ(panel(spView), "");
    EXPECT_EQ(panel(spFieldType), "");
    // Create leaves the query-time panel alone, unlike select.
    EXPECT_EQ(panel(spQueryTime), "stale");
    EXPECT_EQ(panel(spDatabase), " Database: ../work/created.db3");

    // The SQL run afterwards names the new database.
    runSql("SELECT 1 AS one;");
    // Running SQL appends the " [ > SQL < ]" marker to the database panel.
    EXPECT_EQ(panel(spDatabase), " Database: ../work/created.db3 [ > SQL < ]");
}

TEST_F(DatabaseCommands, CreateOnAnExistingFileOpensItUnchanged)
{
    execOnFile(dbPath("existing.db3"),
               "CREATE TABLE Keep(a); INSERT INTO Keep VALUES (1), (2);");
    TfrmCorvanemain &w = startWithLists();
    dialogs.files.push_back(dbPath("existing.db3"));
    click("mnuDatabaseCreate");

    // Create on an existing file still reports it as created.
    EXPECT_TRUE(dialogs.last().text.endsWith("]\r\nhas been created."));
    EXPECT_EQ(tables(), QStringList{"Keep"});
    // The row count read through a separate connection is still 2, so the file was opened, not
    // rewritten.
    EXPECT_EQ(textOnFile(dbPath("existing.db3"), "SELECT count(*) FROM Keep"), "2");
    EXPECT_TRUE(w.LiteConnection1->Connected());
}

TEST_F(DatabaseCommands, CreateWithCreateOffFailsAndLeavesListsAndStatusBar)
{
    execOnFile(dbPath("start.db3"), "CREATE TABLE T(a);");
    writeIni("[SQLite]\r\nForceCreate=0\r\n[Data]\r\nDatabaseFile=start.db3\r\n");
    TfrmCorvanemain &w = startWithLists();
    dialogs.files.push_back(dbPath("brandnew.db3"));
    click("mnuDatabaseCreate");

    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    // With creation off, the engine's "unable to open database file" follows the prefix.
    EXPECT_EQ(dialogs.last().text, "Database Error:\r\nunable to open database file");
    EXPECT_FALSE(w.LiteConnection1->Connected());
    EXPECT_EQ(w.LiteConnection1->Database(), dbPath("brandnew.db3"));
    // The lists and the database panel keep the old database, since a failed create refreshes
    // nothing.
    EXPECT_EQ(tables(), QStringList{"T"});
    EXPECT_EQ(panel(spDatabase), " Database: start.db3");
}

TEST_F(DatabaseCommands, CreateEndsOnCancelOrABlankName)
{
    TfrmCorvanemain &w = Start();
    QSignalSpy connects(w.LiteConnection1, &TLiteConnection::connectedChanged);
    click("mnuDatabaseCreate");
    // A name of blanks is taken as no name, like a cancel.
    dialogs.files.push_back("   ");
    click("mnuDatabaseCreate");
    // The first click is the cancel and the second the blank name; neither shows a box.
    EXPECT_EQ(dialogs.shown.size(), 2);   // the two dialogs, no box
    EXPECT_EQ(connects.count(), 0);
    EXPECT_TRUE(w.LiteConnection1->Connected());
}

TEST_F(DatabaseCommands, CloseEmptiesListsAndPanelsButKeepsTheDatabaseName)
{
    execOnFile(startDb(), "CREATE TABLE T(a, b);");
    TfrmCorvanemain &w = startWithLists();
    // An open transaction with an uncommitted row, to see what close does with it.
    runSql("BEGIN; INSERT INTO T VALUES (1, 2);");
    ASSERT_TRUE(w.LiteConnection1->InTransaction());
    ASSERT_FALSE(tables().isEmpty());
    ASSERT_GT(w.lbFields->count(), 0);
    markPanels({spView, spQueryTime, spFieldType});
    dialogs.clear();

    click("mnuDatabaseClose");

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_FALSE(w.LiteConnection1->Connected());
    EXPECT_EQ(w.lbTables->count(), 0);
    EXPECT_EQ(w.lbFields->count(), 0);
    // Close empties all five panels.
    for (const int p : {spDatabase, spView, spQueryTime, spFieldType, spStringFormat})
        EXPECT_EQ(panel(p), "") << "panel " << p;
    // The window's kept status text still names the database, though the panel shows nothing.
    EXPECT_EQ(w.MainViewState.StatusText, " Database: SQLite-Corvanedb.db3");
    EXPECT_EQ(w.LiteConnection1->Database(), "SQLite-Corvanedb.db3");
    // The open transaction was not committed.
    EXPECT_EQ(textOnFile(startDb(), "SELECT count(*) FROM T"), "0");

    click("mnuDatabaseClose");   // closing again is harmless
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
