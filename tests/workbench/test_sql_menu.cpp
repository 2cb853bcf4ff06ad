/*
 * Tests the SQL menu's load, save and disconnect items on the started main window. Each test types
 * into SQL tabs with typeSql and scripts the file dialog's answer through dialogs.files. It then
 * clicks an action by its object name and checks the recorded dialogs in dialogs.shown and the
 * bytes written under the temporary folder. openMenu pops the menu up so the window recomputes the
 * items' enabled states before they are read. Saved files are expected as UTF-8 with a byte order
 * mark, and loading has to accept several encodings.
 */
#include "support/TextBytes.h"
#include "support/MainWindowFixture.h"

#include "platform/db/DBGrid.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace {

// The UTF-8 byte order mark, expected in front of every saved statement.
const QByteArray Bom("\xEF\xBB\xBF");

// Snapshot of the three items' enabled flags; the defaulted operator== lets one EXPECT_EQ compare
// a whole snapshot.
struct MenuStates
{
    bool load, save, disconnect;
    bool operator==(const MenuStates &) const = default;
};

} // namespace

class SqlMenu : public MainWindowFixture
{
protected:
    // Opens the "SQL" menu as the user would and reads its items' states.
    MenuStates openMenu()
    {
        // The states are read only after popup, because the disconnect item is updated when the
        // menu opens, not when the query changes.
        QMenu *menu = win().mnuSQL;
        menu->popup(QPoint(10, 10));
        const MenuStates states{win().mnuSQLload->isEnabled(), win().mnuSQLsave->isEnabled(),
                                win().mnuSQLdisconnect->isEnabled()};
        // Closing the menu again keeps the popup from staying open over the clicks that follow.
        menu->close();
        return states;
    }
    // Tab indexes here are the page indexes of the SQL tab control; tab 8 is the one whose text
    // never counts as a statement.
    TMemo &memo(int tab) { return *win().mmoSQLStatement[size_t(tab)]; }
    // programFolder ends with a separator, so this yields the SQL folder's path without a trailing
    // one.
    QString sqlFolder() { return programFolder() + "SQL"; }
};

TEST_F(SqlMenu, ItemsFollowTheActiveTabAndTheOpenQuery)
{
    TfrmCorvanemain &w = Start();
    typeSql(2, "x");
    // On an ordinary tab load and save are offered, and disconnect stays off while no query is
    // open.
    EXPECT_EQ(openMenu(), (MenuStates{true, true, false}));
    typeSql(8, "x");
    EXPECT_EQ(openMenu(), (MenuStates{false, false, false}));

    // A two-row result with one column, so the later check can see that disconnect empties the
    // grid.
    runSql("SELECT 1 AS a UNION SELECT 2", 7);
    ASSERT_TRUE(w.LiteQuery1->Active());
    ASSERT_EQ(w.DBGrid1->ColumnCount(), 1);
    // Running the query alone does not enable disconnect; only opening the menu does.
    EXPECT_FALSE(w.mnuSQLdisconnect->isEnabled()) << "enabled only when the menu opens";
    EXPECT_EQ(openMenu(), (MenuStates{true, true, true}));

    // Disconnect closes the query, removes the grid's columns and blanks the record label.
    click("mnuSQLdisconnect");
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_EQ(w.DBGrid1->ColumnCount(), 0);
    EXPECT_EQ(w.lblRecord->text(), "");
    EXPECT_FALSE(w.mnuSQLdisconnect->isEnabled());
    EXPECT_EQ(openMenu(), (MenuStates{true, true, false}));

    // A second disconnect on the closed query is harmless.
    click("mnuSQLdisconnect");
    // Joining the recorded texts makes a failure show which boxes appeared.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(SqlMenu, SavingABlankTabOnlySaysSoAndCreatesNoFolder)
{
    Start();
    // Spaces, tabs and line breaks alone count as an empty tab.
    typeSql(0, " \t\r\n  \r\n\t");
    click("mnuSQLsave");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::MessageDlg);
    EXPECT_EQ(dialogs.shown[0].text, "SQL tab empty. Nothing to save.");
    EXPECT_EQ(dialogs.shown[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.shown[0].buttons, TMsgDlgButtons(mbOK));
    // The emptiness check comes before the folder is created, so a blank save leaves no SQL folder
    // behind.
    EXPECT_FALSE(QFileInfo::exists(sqlFolder()));
}

TEST_F(SqlMenu, SaveCreatesTheFolderProposesTheNameAndWritesUtf8WithBom)
{
    TfrmCorvanemain &w = Start();
    ASSERT_FALSE(QFileInfo::exists(sqlFolder()));
    // Non-ASCII characters, CR/LF pairs, a blank line and a trailing space check that the bytes
    // are written exactly as typed.
    const QString text = "SELECT 'Ærø €' AS x\r\n  FROM t;\r\n\r\n-- end ";
    typeSql(4, text);
    const QString target = sqlFolder() + "/mine.sql";
    dialogs.files = {target};
    click("mnuSQLsave");

    EXPECT_TRUE(QFileInfo(sqlFolder()).isDir());
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    const FileDialogOptions &asked = dialogs.shown[0].file;
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::SaveFile);
    EXPECT_EQ(asked.title, "Save SQL statement");
    EXPECT_EQ(asked.fileName, "SQLstatement.sql");
    EXPECT_EQ(asked.initialDir, sqlFolder());
    EXPECT_EQ(asked.filter, "SQL Statement (*.sql)|*.sql");
    EXPECT_EQ(asked.defaultExt, "sql");
    EXPECT_TRUE(asked.overwritePrompt);
    // Expected bytes are the mark followed by the text's UTF-8, with nothing added at the end.
    EXPECT_EQ(folder.read("prog/SQL/mine.sql"), Bom + text.toUtf8());

    // Loaded back into a tab that held other text, it is the same text.
    typeSql(1, "old line 1\r\nold line 2");
    dialogs.files = {target};
    click("mnuSQLload");
    // Loading replaces tab 1's two old lines completely, and the saved tab 4 keeps its text.
    EXPECT_EQ(memo(1).Text(), text);
    EXPECT_EQ(memo(4).Text(), text);

    // The next save starts over from the folder and the proposed name, and
    // replaces the file.
    w.dlgSqlSave.fileName = "other.sql";
    w.dlgSqlSave.initialDir = "/tmp";
    typeSql(4, "SELECT 2");
    dialogs.clear();
    dialogs.files = {target};
    click("mnuSQLsave");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].file.fileName, "SQLstatement.sql");
    EXPECT_EQ(dialogs.shown[0].file.initialDir, sqlFolder());
    // The shorter text replaces the file whole, so no bytes of the earlier, longer content remain.
    EXPECT_EQ(folder.read("prog/SQL/mine.sql"), Bom + "SELECT 2");
}

TEST_F(SqlMenu, ACancelledSaveStillLeavesTheFolderAndWritesNothing)
{
    Start();
    typeSql(0, "SELECT 1");
    click("mnuSQLsave");   // no scripted file: the dialog is cancelled
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::SaveFile);
    EXPECT_TRUE(QFileInfo(sqlFolder()).isDir());
    // The folder is created before the dialog is shown, so even a cancelled save leaves it behind,
    // though empty.
    EXPECT_TRUE(QDir(sqlFolder()).isEmpty());
}

TEST_F(SqlMenu, AFolderThatCannotBeCreatedIsReportedAndTheProgramFolderServes)
{
    Start();
    // A plain file at the folder's path makes creating the folder fail.
    folder.write("prog/SQL", "a file where the folder belongs");
    typeSql(3, "SELECT 3");
    QString programDir = programFolder();
    // Dropping the trailing separator gives the form that the dialog receives as its start folder.
    programDir.chop(1);
    const QString target = programDir + "/saved.sql";
    dialogs.files = {target};
    click("mnuSQLsave");

    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::MessageDlg);
    // The failing path is wrapped in brackets on a second line after CR/LF.
    EXPECT_EQ(dialogs.shown[0].text, "Could not create directory\r\n[" + sqlFolder() + "]");
    EXPECT_EQ(dialogs.shown[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(dialogs.shown[0].buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(dialogs.shown[1].kind, RecordingDialogs::Kind::SaveFile);
    EXPECT_EQ(dialogs.shown[1].file.initialDir, programDir);
    EXPECT_EQ(folder.read("prog/saved.sql"), Bom + "SELECT 3");
}

TEST_F(SqlMenu, AFailedWriteReachesTheStandardErrorBoxAndKeepsTheText)
{
    TfrmCorvanemain &w = Start();
    // A directory at the chosen file name makes the write fail after the dialog has returned.
    ASSERT_TRUE(QDir().mkpath(folder.file("prog/SQL/taken.sql")));
    typeSql(5, "SELECT 5");
    dialogs.files = {folder.file("prog/SQL/taken.sql")};
    click("mnuSQLsave");

    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    // The first box is the save dialog; the error arrives second, through the general exception
    // box.
    EXPECT_EQ(dialogs.shown[1].kind, RecordingDialogs::Kind::ShowException);
    EXPECT_FALSE(dialogs.shown[1].text.isEmpty());
    EXPECT_TRUE(QFileInfo(folder.file("prog/SQL/taken.sql")).isDir());
    EXPECT_EQ(memo(5).Text(), "SELECT 5");
    // The failure leaves the text and the active tab as they were.
    EXPECT_EQ(w.pgctrlSQL->currentIndex(), 5);
}

TEST_F(SqlMenu, LoadReadsEachEncodingAndReplacesTheWholeText)
{
    TfrmCorvanemain &w = Start();
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"le.sql", Utf16WithBom("SELECT 'ä';\nSELECT 2;\n", false), "SELECT 'ä';\r\nSELECT 2;\r\n"},
        {"be.txt", Utf16WithBom("a\r\nb €", true), "a\r\nb €"},
        {"bom.sql", Bom + "x\ry\r\n", "x\r\ny\r\n"},
        {"ansi.sql", "caf\xE9\n", "café\r\n"},
        {"utf8.sql", "caf\xC3\xA9", "café"},   // no mark, but valid UTF-8
        {"empty.sql", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.bytes);
        // Refilling the tab before each case makes a load that failed to replace the text show up
        // as a mismatch.
        typeSql(6, "held before\r\nsecond line");
        const QString label = w.lbSQLLineNumber->text();
        dialogs.files = {folder.file(c.name)};
        click("mnuSQLload");
        EXPECT_EQ(memo(6).Text(), c.text);
        // Loading does not change the line-number label.
        EXPECT_EQ(w.lbSQLLineNumber->text(), label);
    }
    ASSERT_FALSE(dialogs.shown.isEmpty());
    // Only the first open dialog is checked for its title and pipe-separated name/pattern filter.
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs.shown[0].file.title, "Load SQL statement");
    EXPECT_EQ(dialogs.shown[0].file.filter,
              "SQL Statement (*.sql)|*.sql|SQL Statement as text (*.txt)|*.txt");
}

TEST_F(SqlMenu, LoadIsSilentWhenCancelledOrTheFileCannotBeRead)
{
    Start();
    QDir().mkpath(folder.file("a folder.sql"));
    // An empty path stands for a cancelled dialog, followed by a missing file and a directory with
    // a .sql name.
    for (const QString &path : {QString(), folder.file("missing.sql"),
                                folder.file("a folder.sql")}) {
        SCOPED_TRACE(path.toStdString());
        typeSql(0, "kept");
        dialogs.clear();
        dialogs.files = {path};
        click("mnuSQLload");
        // None of the three touches the text or shows any box besides the open dialog.
        EXPECT_EQ(memo(0).Text(), "kept");
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::OpenFile);
    }
}
