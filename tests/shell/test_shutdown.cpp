#include "support/MainWindowFixture.h"

#include "platform/db/LiteConnection.h"
#include "platform/inifile/IniFile.h"
#include "platform/ui/Memo.h"
#include "workbench/SqlTabNames.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <functional>

#include <sqlite3.h>

namespace {

const QString Question =
    "Database is in state of an unterminated transaction.\r\n"
    "If you close the application without treminating the transaction, results of updates "
    "will be lost.\r\n\r\nConfirm transaction [COMMIT] before FormClose?";
const QString Cancelled = "FormClose cancelled.\r\n\r\nTransaction still unterminated.\r\n"
                          "To cancel out the transaction, you should execute\r\n"
                          "an SQL 'ROLLBACK' statement.";

const QByteArray OldTabFile("\xFF\xFE"
                            "o\0l\0d\0",
                            8); // UTF-16LE "old"

QString TabFile(int index)
{
    return "prog/SQLtabs/" + SQLTabFileName("SQLite-Corvanedb", index);
}

} // namespace

class ShutDown : public MainWindowFixture
{
protected:
    // A database with one table and an open transaction that inserted a row.
    TfrmCorvanemain &startInTransaction()
    {
        TfrmCorvanemain &w = Start();
        w.LiteConnection1->ExecSQL("CREATE TABLE t(a); BEGIN; INSERT INTO t VALUES (1);");
        EXPECT_TRUE(w.LiteConnection1->InTransaction());
        return w;
    }
    // Rows of t as another connection sees them.
    int committedRows()
    {
        sqlite3 *db = nullptr;
        const QByteArray path = win().LiteConnection1->Database().toUtf8();
        int rows = -1;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                rows = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return rows;
    }
};

TEST_F(ShutDown, WithoutATransactionTheWindowClosesAtOnceAndSavesEverything)
{
    Start();
    typeSql(2, "SELECT 3");
    ASSERT_TRUE(Close());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(folder.read(TabFile(2)), "\xEF\xBB\xBF"
                                       "SELECT 3");
    EXPECT_EQ(TIniFile(iniPath()).ReadInteger("SQL", "SQLtab", -1), 2);
    EXPECT_TRUE(QFileInfo::exists(registryPath()));
}

TEST_F(ShutDown, YesCommitsAndTheCloseGoesOn)
{
    TfrmCorvanemain &w = startInTransaction();
    dialogs.answers = {mrYes};
    ASSERT_TRUE(Close());

    ASSERT_EQ(dialogs.shown.size(), 1);
    const auto &box = dialogs.shown[0];
    EXPECT_EQ(box.text, Question);
    EXPECT_EQ(box.type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(box.buttons, mbYes | mbCancel);
    EXPECT_EQ(box.defaultButton, mbYes);
    EXPECT_FALSE(w.LiteConnection1->InTransaction());
    EXPECT_EQ(committedRows(), 1);
    EXPECT_EQ(folder.read(TabFile(0)), "\xEF\xBB\xBF"
                                       "SQLStatement1");
}

class ShutDownRefused : public ShutDown, public ::testing::WithParamInterface<int>
{
};

TEST_P(ShutDownRefused, KeepsTheWindowAndTheTransactionAndSavesNothing)
{
    TfrmCorvanemain &w = startInTransaction();
    const QByteArray ini = folder.read("prog/SQLite-Corvanedb.ini");
    dialogs.answers = {GetParam()};
    EXPECT_FALSE(Close());

    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, Question);
    EXPECT_EQ(dialogs.shown[1].text, Cancelled);
    EXPECT_EQ(dialogs.shown[1].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.shown[1].buttons, TMsgDlgButtons(mbOK));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.LiteConnection1->InTransaction());
    EXPECT_EQ(committedRows(), 0);
    EXPECT_FALSE(folder.exists(TabFile(0)));
    EXPECT_EQ(folder.read("prog/SQLite-Corvanedb.ini"), ini);

    // The user can close again later.
    dialogs.clear();
    dialogs.answers = {mrYes};
    EXPECT_TRUE(Close());
    EXPECT_EQ(committedRows(), 1);
}

// Cancel, and the box closed by Escape or its title bar.
INSTANTIATE_TEST_SUITE_P(Answers, ShutDownRefused, ::testing::Values(mrCancel, mrNone));

TEST_F(ShutDown, AFailedCommitShowsTheErrorAndKeepsTheWindowOpen)
{
    TfrmCorvanemain &w = Start();
    // A deferred foreign key fails only at COMMIT.
    w.LiteConnection1->ExecSQL("CREATE TABLE p(id INTEGER PRIMARY KEY);"
                               "CREATE TABLE c(p REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED);"
                               "BEGIN; INSERT INTO c VALUES (7);");
    dialogs.answers = {mrYes};
    EXPECT_FALSE(Close());

    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].kind, RecordingDialogs::Kind::ShowException);
    EXPECT_TRUE(dialogs.shown[1].text.contains("FOREIGN KEY constraint failed"))
        << dialogs.shown[1].text.toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(folder.exists(TabFile(0)));
}

TEST_F(ShutDown, ExitLeavesTheLoopWithoutAskingOrSavingAnything)
{
    // A previous run's files, all to be left as they are.
    for (int i = 0; i < 9; ++i)
        folder.write(TabFile(i), OldTabFile);
    TfrmCorvanemain &w = startInTransaction();
    typeSql(1, "changed");
    click("mnuSqlFontSize12");
    w.MainSettings.MainFormWidth = 123;
    const QByteArray ini = folder.read("prog/SQLite-Corvanedb.ini");
    const QByteArray registry = folder.read("registry.reg");

    // Exit inside a running loop, as the menu item runs; a stuck loop fails the test.
    bool clicked = false;
    QTimer::singleShot(0, &w, [&] {
        clicked = true;
        click("mnuExit");
    });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(clicked);

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(w.isVisible()); // no close event came
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(folder.read(TabFile(i)), OldTabFile) << i;
    EXPECT_EQ(folder.read("prog/SQLite-Corvanedb.ini"), ini);
    EXPECT_EQ(folder.read("registry.reg"), registry);
    EXPECT_TRUE(w.LiteConnection1->InTransaction());
    EXPECT_EQ(committedRows(), 0);
}

// When the program ends the window is destroyed with its datasets still open.
// Their closing must not reach the window's handlers: by then its members and
// menu items are going or gone.
TEST_F(ShutDown, DestroyingTheWindowRunsNoneOfItsDataHandlers)
{
    const struct
    {
        const char *name;
        std::function<QAction *(TfrmCorvanemain &)> open; // the item its after-close resets
    } cases[] = {
        {"query rows",
         [this](TfrmCorvanemain &w) {
             runSql("SELECT 1 AS a");
             emit w.mnuSQL->aboutToShow(); // enables "SQL Disconnect" while rows are shown
             return w.mnuSQLdisconnect;
         }},
        {"table view",
         [](TfrmCorvanemain &w) {
             w.OpenTableInGrid("t");
             return w.mnuTableClose;
         }},
    };
    for (const auto &c : cases) {
        // Named, since the default INI file of the first start names no database.
        TfrmCorvanemain &w = Start({workFolder() + "/t.db3"});
        ASSERT_TRUE(w.LiteConnection1->Connected()) << c.name;
        w.LiteConnection1->ExecSQL("CREATE TABLE IF NOT EXISTS t(a); INSERT INTO t VALUES (1);");
        QAction *item = c.open(w);
        ASSERT_TRUE(item->isEnabled()) << c.name;
        ASSERT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();

        int touched = 0;
        QObject probe;
        QObject::connect(item, &QAction::changed, &probe, [&touched] { ++touched; });
        Discard();
        EXPECT_EQ(touched, 0) << c.name;
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    }
}

TEST_F(ShutDown, TheNextStartRestoresTheClosedWindowsPlaceAndSize)
{
    TfrmCorvanemain &first = Start();
    // Wholly on the 800-pixel test screen, or the start would pull it back onto it.
    first.move(70, 40);
    first.resize(700, 560);
    QApplication::processEvents();
    ASSERT_TRUE(Close());

    TfrmCorvanemain &second = Start();
    EXPECT_EQ(second.pos(), QPoint(70, 40));
    EXPECT_EQ(second.size(), QSize(700, 560));
}
