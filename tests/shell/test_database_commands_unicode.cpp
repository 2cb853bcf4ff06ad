/*
 * Checks the Unicode menu switch. Toggling it reconnects (two connectedChanged signals), flips the
 * menu check, the setting and the connection option, and rewrites the string-format panel. An
 * active table view is reopened afterwards, so its text field changes type between ftMemo and
 * ftWideMemo. A query result is closed, not rerun, and a closed table stays closed. Failures while
 * reopening the table or reconnecting are shown in different boxes, and the switch keeps its new
 * value either way.
 */
#include "test_database_commands_support.h"

#include "platform/db/DataSource.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteQuery.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QToolButton>

namespace {

using Kind = RecordingDialogs::Kind;

// Adds a ready open table and a way to read its text field's type.
class DatabaseCommandsUnicode : public DatabaseCommandsWindow
{
protected:
    // Three rows in Notes, opened in the grid; the dialogs are cleared so only the switch's
    // dialogs are counted.
    TfrmCorvanemain &startWithTable()
    {
        execOnFile(startDb(), "CREATE TABLE Notes(id INTEGER PRIMARY KEY, body TEXT);"
                              "INSERT INTO Notes VALUES (1, 'one'), (2, 'two'), (3, 'three');");
        TfrmCorvanemain &w = startWithLists();
        w.OpenTableInGrid("Notes");
        EXPECT_TRUE(w.LiteTable1->Active());
        // The table close item must be enabled here, otherwise the later check that it is disabled
        // would prove nothing.
        EXPECT_TRUE(w.mnuTableClose->isEnabled());
        dialogs.clear();
        return w;
    }
    // The data type of the body field of the table currently open in LiteTable1.
    TFieldType bodyType() { return win().LiteTable1->FindField("body")->DataType(); }
};

} // namespace

TEST_F(DatabaseCommandsUnicode, SwitchFlipsTheItemAndReopensTheTableView)
{
    TfrmCorvanemain &w = startWithTable();
    ASSERT_FALSE(w.mnuUnicode->isChecked());
    ASSERT_EQ(bodyType(), TFieldType::ftMemo);
    QSignalSpy connects(w.LiteConnection1, &TLiteConnection::connectedChanged);

    click("mnuUnicode");

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(w.mnuUnicode->isChecked());
    EXPECT_TRUE(w.MainSettings.Unicode);
    EXPECT_TRUE(w.LiteConnection1->Options.UseUnicode);
    // Two signals: the switch closes the connection and opens it again.
    EXPECT_EQ(connects.count(), 2);
    EXPECT_EQ(panel(spStringFormat), "Unicode");
    // The same table again, now with wide text.
    ASSERT_TRUE(w.LiteTable1->Active());
    EXPECT_EQ(w.GridDataSet(), static_cast<TDataSet *>(w.LiteTable1));
    EXPECT_EQ(w.LiteTable1->TableName(), "Notes");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 3);
    // After the reopen the same three rows come back, with the text column now wide.
    EXPECT_EQ(bodyType(), TFieldType::ftWideMemo);
    // What the table's close disabled stays disabled.
    EXPECT_FALSE(w.mnuTableClose->isEnabled());
    EXPECT_FALSE(w.mnuTableSchema->isEnabled());
    EXPECT_FALSE(w.btnTableDelete->isEnabled());

    // Switching back restores ANSI and ftMemo.
    click("mnuUnicode");
    EXPECT_FALSE(w.mnuUnicode->isChecked());
    EXPECT_FALSE(w.MainSettings.Unicode);
    EXPECT_EQ(panel(spStringFormat), "ANSI");
    EXPECT_EQ(bodyType(), TFieldType::ftMemo);
}

TEST_F(DatabaseCommandsUnicode, SwitchDoesNotRerunAQueryOrReopenAClosedTable)
{
    TfrmCorvanemain &w = startWithTable();
    click("mnuTableClose");
    ASSERT_FALSE(w.LiteTable1->Active());
    // A table closed by the user is not reopened by the switch.
    click("mnuUnicode");
    EXPECT_FALSE(w.LiteTable1->Active());

    runSql("SELECT * FROM Notes;");
    ASSERT_TRUE(w.LiteQuery1->Active());
    dialogs.clear();
    click("mnuUnicode");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    // The query result is closed by the reconnect and not run again, with no dialog.
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_FALSE(w.LiteTable1->Active());
    EXPECT_TRUE(w.LiteConnection1->Connected());
}

TEST_F(DatabaseCommandsUnicode, SwitchWithoutADatabaseOpensTheLastOneWithoutRefreshing)
{
    execOnFile(startDb(), "CREATE TABLE T(a);");
    TfrmCorvanemain &w = startWithLists();
    click("mnuDatabaseClose");

    // With no database open, the switch opens the last one by name.
    click("mnuUnicode");

    EXPECT_TRUE(w.LiteConnection1->Connected());
    EXPECT_EQ(w.LiteConnection1->Database(), "SQLite-Corvanedb.db3");
    EXPECT_EQ(panel(spStringFormat), "Unicode");
    // The lists and the database panel are not refreshed by this open and stay empty.
    EXPECT_EQ(panel(spDatabase), "");
    EXPECT_EQ(w.lbTables->count(), 0);
}

TEST_F(DatabaseCommandsUnicode, AFailedTableReopenShowsTheMessageAlone)
{
    TfrmCorvanemain &w = startWithTable();
    // The table is dropped through another connection while still open in the grid, so the reopen
    // after the switch fails.
    execOnFile(startDb(), "DROP TABLE Notes;");   // another program drops it

    click("mnuUnicode");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    // Only the engine's message is shown, with no prefix.
    EXPECT_EQ(dialogs.last().text, "no such table: Notes");
    EXPECT_TRUE(w.LiteConnection1->Connected());
    // The switch itself has been applied even though the table could not be reopened.
    EXPECT_EQ(panel(spStringFormat), "Unicode");
}

TEST_F(DatabaseCommandsUnicode, AFailedReconnectReachesTheStandardBoxAndKeepsTheNewValue)
{
    execOnFile(dbPath("start.db3"), "CREATE TABLE T(a);");
    writeIni("[SQLite]\r\nForceCreate=0\r\n[Data]\r\nDatabaseFile=start.db3\r\n");
    TfrmCorvanemain &w = startWithLists();
    w.OpenTableInGrid("T");
    ASSERT_TRUE(w.LiteTable1->Active());
    // The file goes while it is open; reconnecting may not create it again.
    ASSERT_TRUE(QFile::remove(dbPath("start.db3")));
    dialogs.clear();

    click("mnuUnicode");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, Kind::ShowException);
    // The menu check and the setting keep the new value despite the failed reconnect.
    EXPECT_TRUE(w.mnuUnicode->isChecked());
    EXPECT_TRUE(w.MainSettings.Unicode);
    EXPECT_FALSE(w.LiteConnection1->Connected());
    EXPECT_FALSE(w.LiteTable1->Active());
}
