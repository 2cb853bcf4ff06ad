/*
 * Checks that a cell edit still open in the grid is posted before any command closes, replaces or
 * re-reads the dataset the grid shows. The Commands table pairs each command with a check that it
 * went on. The first test types a value the CHECK constraint takes. The second types one it
 * refuses and expects the command to stop, leaving the dataset, its edit and the connection
 * untouched. Exit and F5 get their own tests, because Exit posts nothing and F5 inside a
 * transaction warns before posting.
 */
#include "test_grid_support.h"
#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

using Kind = RecordingDialogs::Kind;

// A value the file takes, and one its CHECK constraint refuses.
const QString Accepted = QStringLiteral("abcd");
// Seven characters, so CHECK (length(code) <= 4) rejects it on post. Accepted has four and passes.
const QString Refused = QStringLiteral("toolong");

// Each helper works on the window that the latest startShowing made, so tests call startShowing
// again for each command or view.
class PendingEdit : public GridWindow
{
public:
    // A new window on a new database file, as at the first start, showing the
    // table Checked in the table view or as a live result.
    TfrmCorvanemain &startShowing(View view)
    {
        DiscardForAFirstStart();
        // Row 1 starts with code 'ab'. codeInFile reads that value back whenever nothing was
        // posted. The table Other is where openOther goes.
        startWithLists("CREATE TABLE Checked(id INTEGER PRIMARY KEY,"
                       " code VARCHAR(10) CHECK (length(code) <= 4));"
                       "INSERT INTO Checked VALUES (1, 'ab');"
                       "CREATE TABLE Other(x INTEGER);");
        return showEditable(view, "Checked", "SELECT * FROM Checked");
    }

    // Types into the code cell of the first row; the cell editor stays open,
    // as it does while a menu command or a shortcut runs.
    void typeIntoGrid(const QString &text)
    {
        TDBGrid *grid = win().DBGrid1;
        // Column 1 is code, because id is column 0.
        const QModelIndex cell = grid->model()->index(0, 1);
        grid->setCurrentIndex(cell);
        grid->setFocus();
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << "no cell editor opened";
        // Selecting all first makes the typed text replace 'ab' instead of joining it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // At this point the value is only in the editor and the row; the file still holds 'ab'.
        ASSERT_EQ(editor->text(), text);
    }

    QString codeInFile() const
    {
        // Reads through a second connection, so it sees only what was written to the file and
        // committed, not the window's pending row.
        return SecondConnection(databasePath()).text("SELECT code FROM Checked WHERE id = 1");
    }

    // With an empty part, contains("") matches any dialog of that kind. The tests use that to
    // check for any exception box.
    bool shown(Kind kind, const QString &part) const
    {
        for (const RecordingDialogs::Shown &s : dialogs.shown)
            if (s.kind == kind && s.text.contains(part))
                return true;
        return false;
    }

    // The commands as the user gives them, and what each leaves when it went on.
    TfrmCorvanemain &window() { return win(); }
    void item(const char *name) { click(name); }
    // Double-clicks the row of Other in the tables list, so the table view switches to it.
    void openOther() { DoubleClickRow(*win().lbTables, Entries(*win().lbTables).indexOf("Other")); }
    void exec(const QString &sql) { runSql(sql); }
    void chooseFile(const QString &name, const char *command)
    {
        // Gives the recorded file dialog its answer before the command asks for a file.
        dialogs.files = {workFolder() + "/" + name};
        click(command);
    }
    void backup()
    {
        // The backup command writes into this folder, so it is made first.
        QDir().mkpath(programFolder() + "Backup");
        click("mnuDatabaseBackup");
    }
    void closeWindow() { Close(); }
    void disconnect()
    {
        // The item is enabled as the menu opens.
        emit win().mnuSQL->aboutToShow();
        click("mnuSQLdisconnect");
    }

    // Another process adds a row: a refresh that went on shows two rows.
    void refreshAfterAnotherProcessAddsARow(const std::function<void()> &refresh)
    {
        // The row is added outside the window. Only a real re-read of the dataset can make the
        // grid show two rows.
        ASSERT_TRUE(SecondConnection(databasePath()).exec("INSERT INTO Checked VALUES (2, 'cd')"));
        refresh();
    }
    void pressF5()
    {
        TfrmCorvanemain &w = win();
        // Sends the key to the focused widget, which should be the grid's cell editor, so the
        // shortcut runs while the edit is still open.
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F5);
    }
    void clickRefresh()
    {
        auto *button = win().DBNavigator1->findChild<QToolButton *>("nbRefresh");
        // Fails instead of clicking a hidden or disabled button, which would do nothing and hide
        // the cause.
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        button->click();
    }
    bool readAgain()
    {
        TDataSet *shown = win().GridDataSet();
        return shown && shown->Active() && shown->RecordCount() == 2;
    }

    QString resultColumn()
    {
        TDataSet *shown = win().GridDataSet();
        // Returns empty unless the grid shows LiteQuery1 open, so a command that left the grid
        // elsewhere never matches a column name.
        return shown == win().LiteQuery1 && shown->Active() ? shown->Field(0)->FieldName()
                                                            : QString();
    }
    QString viewPanel() { return panel(spView); }
    bool openDatabaseIs(const QString &name)
    {
        return win().LiteConnection1->Connected() &&
               win().LiteConnection1->Database() == workFolder() + "/" + name;
    }
};

// One command: its label for the trace, the view to start in, the action, and a check that it went
// through.
struct Command
{
    const char *name;
    View view;
    std::function<void(PendingEdit &)> run;
    // True only when the command's effect is visible. The refused-edit test needs it false.
    std::function<bool(PendingEdit &)> wentOn;
};

// Each command closes, replaces or reads again the dataset the grid shows.
const Command Commands[] = {
    {"F5", View::LiveResult,
     [](PendingEdit &t) { t.refreshAfterAnotherProcessAddsARow([&t] { t.pressF5(); }); },
     [](PendingEdit &t) { return t.readAgain(); }},
    {"the navigator's refresh of a live result", View::LiveResult,
     [](PendingEdit &t) { t.refreshAfterAnotherProcessAddsARow([&t] { t.clickRefresh(); }); },
     [](PendingEdit &t) { return t.readAgain(); }},
    {"the navigator's refresh of the table view", View::TableView,
     [](PendingEdit &t) { t.refreshAfterAnotherProcessAddsARow([&t] { t.clickRefresh(); }); },
     [](PendingEdit &t) { return t.readAgain(); }},
    {"another table from the list", View::TableView, [](PendingEdit &t) { t.openOther(); },
     [](PendingEdit &t) { return t.window().LiteTable1->TableName() == "Other"; }},
    {"Close Table", View::TableView, [](PendingEdit &t) { t.item("mnuTableClose"); },
     [](PendingEdit &t) { return !t.window().LiteTable1->Active(); }},
    {"Open/Exec SQL over the table view", View::TableView,
     [](PendingEdit &t) { t.exec("SELECT 1 AS one"); },
     [](PendingEdit &t) { return t.resultColumn() == "one"; }},
    {"Open/Exec SQL over a live result", View::LiveResult,
     [](PendingEdit &t) { t.exec("SELECT 2 AS two"); },
     [](PendingEdit &t) { return t.resultColumn() == "two"; }},
    {"SQL Disconnect", View::LiveResult, [](PendingEdit &t) { t.disconnect(); },
     [](PendingEdit &t) { return !t.window().LiteQuery1->Active(); }},
    {"Table Defs", View::TableView, [](PendingEdit &t) { t.item("mnuTableDefinitions"); },
     [](PendingEdit &t) { return t.viewPanel() == "Table Defs"; }},
    {"Compact Database", View::LiveResult, [](PendingEdit &t) { t.item("mnuDatabaseCompact"); },
     [](PendingEdit &t) { return t.shown(Kind::MessageDlg, "Database compacting successful."); }},
    {"Close Database", View::TableView, [](PendingEdit &t) { t.item("mnuDatabaseClose"); },
     [](PendingEdit &t) { return !t.window().LiteConnection1->Connected(); }},
    {"Select Database", View::TableView,
     [](PendingEdit &t) { t.chooseFile("other.db3", "mnuDatabaseSelect"); },
     [](PendingEdit &t) { return t.openDatabaseIs("other.db3"); }},
    {"Create Database", View::LiveResult,
     [](PendingEdit &t) { t.chooseFile("new.db3", "mnuDatabaseCreate"); },
     [](PendingEdit &t) { return t.openDatabaseIs("new.db3"); }},
    {"the Unicode switch", View::TableView, [](PendingEdit &t) { t.item("mnuUnicode"); },
     [](PendingEdit &t) { return t.window().MainSettings.Unicode; }},
    {"Backup Database", View::LiveResult, [](PendingEdit &t) { t.backup(); },
     [](PendingEdit &t) { return t.shown(Kind::ShowMessage, "Backup has been saved in folder"); }},
    {"closing the window", View::TableView, [](PendingEdit &t) { t.closeWindow(); },
     [](PendingEdit &t) { return !t.window().isVisible(); }},
};

} // namespace

TEST_F(PendingEdit, EveryCommandThatClosesOrRereadsTheGridsDataSetPostsTheTypedEditFirst)
{
    for (const Command &command : Commands) {
        SCOPED_TRACE(command.name);
        // A fresh window and file for each command, so one command's outcome cannot leak into the
        // next.
        startShowing(command.view);
        typeIntoGrid(Accepted);

        command.run(*this);

        // 'abcd' in the file proves the edit was posted. A command that threw the row away would
        // leave 'ab'.
        EXPECT_EQ(codeInFile(), Accepted);
        EXPECT_TRUE(command.wentOn(*this));
        // An exception box here would mean the post or the command failed even though it was given
        // a valid value.
        EXPECT_FALSE(shown(Kind::ShowException, "")) << dialogs.texts().join("|").toStdString();
    }
}

TEST_F(PendingEdit, AnEditTheFileRefusesIsShownKeptInEditAndStopsEveryCommand)
{
    for (const Command &command : Commands) {
        SCOPED_TRACE(command.name);
        TfrmCorvanemain &w = startShowing(command.view);
        // Saved before the command, so the test can show afterwards that the grid still shows this
        // same dataset.
        TDataSet *const dataSet = w.GridDataSet();
        const QString database = w.LiteConnection1->Database();
        typeIntoGrid(Refused);

        command.run(*this);

        EXPECT_TRUE(shown(Kind::ShowException, "CHECK constraint failed"))
            << dialogs.texts().join("|").toStdString();
        // The failed post must stop the command entirely, not only show the error.
        EXPECT_FALSE(command.wentOn(*this));
        EXPECT_EQ(w.GridDataSet(), dataSet);
        EXPECT_TRUE(dataSet->Active());
        // The row stays in edit with the refused value, so the user can correct it and post again.
        EXPECT_EQ(dataSet->State(), TDataSetState::dsEdit);
        const TField *code = dataSet->FindField("code");
        EXPECT_TRUE(code && code->AsString() == Refused);
        EXPECT_TRUE(w.LiteConnection1->Connected());
        // Select and Create Database must not have switched files, and Close Database must not
        // have disconnected.
        EXPECT_EQ(w.LiteConnection1->Database(), database);
        EXPECT_EQ(codeInFile(), "ab");
    }
}

TEST_F(PendingEdit, ExitPostsNothing)
{
    for (const View view : {View::TableView, View::LiveResult}) {
        TfrmCorvanemain &w = startShowing(view);
        typeIntoGrid(Accepted);

        // Inside a running loop, as the menu item runs; a stuck loop fails the test.
        QTimer::singleShot(0, &w, [this] { item("mnuExit"); });
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        // If Exit does not end the loop within 5000 ms, the timer ends it with code 99, and the
        // check below fails instead of hanging.
        stuck.start(5000);
        EXPECT_EQ(QApplication::exec(), 0);

        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
        // Exit quits without posting or asking, so the file keeps 'ab'.
        EXPECT_EQ(codeInFile(), "ab");
    }
}

TEST_F(PendingEdit, F5OverATypedValueActsOncePerPress)
{
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside a transaction");
        TfrmCorvanemain &w = startShowing(View::LiveResult);
        if (inTransaction)
            w.LiteConnection1->ExecSQL("BEGIN TRANSACTION");
        int refreshes = 0;
        // Counts re-reads, so a single F5 press that refreshed twice would show up as 2.
        w.LiteQuery1->AfterRefresh = [&refreshes](TDataSet *) { ++refreshes; };
        typeIntoGrid(Accepted);

        pressF5();

        const TField *code = w.LiteQuery1->FindField("code");
        ASSERT_TRUE(code);
        EXPECT_EQ(code->AsString(), Accepted);
        if (!inTransaction) {
            EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
            // One press gives exactly one refresh, and the typed value was posted before it.
            EXPECT_EQ(refreshes, 1);
            EXPECT_EQ(codeInFile(), Accepted);
            continue;
        }
        // The warning comes before the post: the value waits in the row.
        EXPECT_EQ(dialogs.texts(), QStringList{"Unterminated Transaction.\r\nRefresh aborted."});
        // The refresh was refused, and the row is still in edit.
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(w.LiteQuery1->State(), TDataSetState::dsEdit);
        w.LiteQuery1->Post();
        // Only after the commit can the second connection in codeInFile see the posted value.
        w.LiteConnection1->ExecSQL("COMMIT");
        EXPECT_EQ(codeInFile(), Accepted);
    }
}
