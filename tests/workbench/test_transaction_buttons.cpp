// COMMIT and ROLLBACK after each command that runs SQL: they show what the
// engine says, also where the engine ended the user's transaction by itself.
#include "test_sql_run_fixture.h"

#include "dataview/test_table_view_support.h"
#include "support/FileSizeLimit.h"

#include "platform/db/DBGrid.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <ostream>

namespace {

class TransactionButtons : public SqlRunFixture
{
protected:
    void SetUp() override
    {
        SqlRunFixture::SetUp();
        m_database = QFileInfo(win().LiteConnection1->Database()).absoluteFilePath();
        // Any write of a row of w ends the whole transaction it runs in.
        exec("CREATE TABLE w(id INTEGER PRIMARY KEY, v VARCHAR(10));"
             "INSERT INTO w VALUES (1, 'a'), (2, 'b');"
             "CREATE TRIGGER frozen BEFORE UPDATE ON w"
             " BEGIN SELECT RAISE(ROLLBACK, 'w is frozen'); END;"
             "CREATE TABLE d(x);"
             "CREATE TABLE big(b);");
    }

    // The user's transaction, holding a row of t that only it knows.
    void beginWithALostRow()
    {
        runSql("BEGIN TRANSACTION;");
        runSql("INSERT INTO t(a) VALUES ('lost')");
        ASSERT_TRUE(inTransaction());
        ASSERT_TRUE(win().btnCommit->isEnabled());
    }

    // Half a megabyte that a COMMIT has to write.
    void fillBig()
    {
        runSql("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 500)"
               "\r\nINSERT INTO big SELECT randomblob(1000) FROM s");
    }

    // A file size cap that leaves the write-ahead log no room for that.
    std::unique_ptr<FileSizeLimit> fullDisk()
    {
        const qint64 log = QFileInfo(m_database + "-wal").size();
        return std::make_unique<FileSizeLimit>(rlim_t(log + 64 * 1024));
    }

    void pressF5()
    {
        TfrmCorvanemain &w = win();
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F5);
    }

    // The rows of t that the database file holds, read by another connection.
    QString rowsOfTInTheFile() const
    {
        return SecondConnection(m_database).text("SELECT count(*) FROM t");
    }

    // Once the command is over and the window's events have run.
    void expectButtonsFollowTheEngine(bool inTransactionAfter)
    {
        QCoreApplication::processEvents();
        EXPECT_EQ(inTransaction(), inTransactionAfter);
        EXPECT_EQ(win().btnCommit->isEnabled(), inTransactionAfter);
        EXPECT_EQ(win().btnRollBack->isEnabled(), inTransactionAfter);
        for (const QString &text : dialogs.texts())
            EXPECT_FALSE(text.contains("no transaction is active")) << text.toStdString();
        EXPECT_EQ(rowsOfTInTheFile(), "2") << "the row of the transaction never reached the file";
        if (inTransactionAfter) {
            EXPECT_EQ(scalar("SELECT count(*) FROM t"), 3) << "the transaction still holds it";
        }
    }

    QString m_database;
};

} // namespace

// The run writes the grid's pending edit before its statement fails inside
// the transaction: while the automatic rollback's box waits, with the
// window's events running under it, both buttons stay off.
TEST_F(TransactionButtons, AnEditWrittenByTheRunLeavesTheButtonsOffWhileTheBoxWaits)
{
    TfrmCorvanemain &w = win();
    beginWithALostRow();
    w.chkReqLive->setChecked(true);
    runSql("SELECT id, a FROM t");
    ASSERT_TRUE(w.LiteQuery1->CanModify());
    w.LiteQuery1->Edit();
    w.LiteQuery1->FieldByName("a")->SetAsString("edited");
    dialogs.clear();

    bool offAtBox = false;
    dialogs.onBox = [&](const RecordingDialogs::Shown &) {
        QCoreApplication::processEvents(); // as the box's own event loop does
        offAtBox = !w.btnCommit->isEnabled() && !w.btnRollBack->isEnabled();
    };
    runSql("INSERT INTO nosuch VALUES (1)");
    dialogs.onBox = nullptr;

    EXPECT_EQ(dialogs.texts(), QStringList{"SQL script error:\r\nno such table: nosuch\r\n\r\n"
                                           "Executing automatic RollBack"});
    EXPECT_TRUE(offAtBox);
    expectButtonsFollowTheEngine(false);
    EXPECT_EQ(SecondConnection(m_database).text("SELECT a FROM t WHERE id = 1"), "one");
}

namespace {

// A pending edit of a row of w: whoever writes it, the engine refuses and
// rolls the whole transaction back.
class RowWriteEndsTheTransaction;

struct WriteCase
{
    const char *name;
    bool liveResult; // the grid shows a live result of w, else w's table view
    std::function<void(RowWriteEndsTheTransaction &)> command;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class RowWriteEndsTheTransaction : public TransactionButtons,
                                   public ::testing::WithParamInterface<WriteCase>
{
public:
    void navigatorPost() { clickNavigator("nbPost"); }
    void leaveTheRowInTheGrid()
    {
        TDBGrid *grid = win().DBGrid1;
        grid->setCurrentIndex(grid->model()->index(1, 1));
    }
    void run(const QString &sql) { runSql(sql); }
    void item(const char *name) { click(name); }
};

const WriteCase WriteCases[] = {
    {"NavigatorPost", false, [](RowWriteEndsTheTransaction &t) { t.navigatorPost(); }},
    {"GridLeavingTheRow", false, [](RowWriteEndsTheTransaction &t) { t.leaveTheRowInTheGrid(); }},
    {"OpenExecSql", false, [](RowWriteEndsTheTransaction &t) { t.run("SELECT 1 AS one"); }},
    {"CompactDatabase", true, [](RowWriteEndsTheTransaction &t) { t.item("mnuDatabaseCompact"); }},
    {"BackupDatabase", false, [](RowWriteEndsTheTransaction &t) { t.item("mnuDatabaseBackup"); }},
    {"MemoDisplayItem", false, [](RowWriteEndsTheTransaction &t) { t.item("mnuMemoDisplLead"); }},
};

} // namespace

TEST_P(RowWriteEndsTheTransaction, TheButtonsGoOffWithIt)
{
    TfrmCorvanemain &w = win();
    beginWithALostRow();
    if (GetParam().liveResult) {
        w.chkReqLive->setChecked(true);
        runSql("SELECT id, v FROM w");
    } else {
        OpenListedTable(w, "w");
    }
    TDataSet *shown = w.GridDataSet();
    ASSERT_TRUE(shown && shown->Active() && shown->CanModify());
    shown->Edit();
    shown->FieldByName("v")->SetAsString("changed");
    ASSERT_TRUE(w.btnCommit->isEnabled());
    dialogs.clear();

    GetParam().command(*this);

    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_EQ(dialogs.last().text, "w is frozen");
    expectButtonsFollowTheEngine(false);
    EXPECT_EQ(SecondConnection(m_database).text("SELECT v FROM w WHERE id = 1"), "a");
}

INSTANTIATE_TEST_SUITE_P(Transactions, RowWriteEndsTheTransaction, ::testing::ValuesIn(WriteCases),
                         [](const ::testing::TestParamInfo<WriteCase> &info) {
                             return std::string(info.param.name);
                         });

namespace {

// Commands whose own SQL leaves the transaction open, ends it, or closes the
// connection under it.
class CommandInsideTheTransaction;

struct CommandCase
{
    const char *name;
    std::function<void(CommandInsideTheTransaction &)> command;
    bool inTransactionAfter;
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandInsideTheTransaction : public TransactionButtons,
                                    public ::testing::WithParamInterface<CommandCase>
{
public:
    void run(const QString &sql) { runSql(sql); }
    void item(const char *name) { click(name); }
    void commitOnAFullDisk()
    {
        fillBig();
        const auto cap = fullDisk();
        click("btnCommit");
    }
    void closeWindowOnAFullDisk()
    {
        fillBig();
        const auto cap = fullDisk();
        EXPECT_FALSE(Close()) << "a failed COMMIT keeps the window open";
    }
    void f5OverAResult()
    {
        runSql("SELECT a FROM t");
        pressF5();
    }
    // Dropped inside the transaction: gone for the window, still in the file.
    void dropTable()
    {
        OpenListedTable(win(), "d");
        dialogs.answers = {mrYes};
        click("btnTableDelete");
        EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_schema WHERE name = 'd'"), 0);
        EXPECT_TRUE(SecondConnection(m_database).tableExists("d"));
    }
    void backup()
    {
        QDir().mkpath(programFolder() + "Backup");
        click("mnuDatabaseBackup");
    }
    void chooseFile(const char *name, const char *command)
    {
        dialogs.files = {workFolder() + "/" + name};
        click(command);
    }
};

using Command = CommandInsideTheTransaction;

const CommandCase CommandCases[] = {
    {"TypedRollBack", [](Command &t) { t.run("ROLLBACK;"); }, false},
    {"CommitOnAFullDisk", [](Command &t) { t.commitOnAFullDisk(); }, false},
    {"CloseQuestionCommitOnAFullDisk", [](Command &t) { t.closeWindowOnAFullDisk(); }, false},
    {"F5RefusedInside", [](Command &t) { t.f5OverAResult(); }, true},
    {"TableDrop", [](Command &t) { t.dropTable(); }, true},
    {"CompactRefusedInside", [](Command &t) { t.item("mnuDatabaseCompact"); }, true},
    {"BackupRefusedInside", [](Command &t) { t.backup(); }, true},
    {"CloseDatabase", [](Command &t) { t.item("mnuDatabaseClose"); }, false},
    {"SelectDatabase", [](Command &t) { t.chooseFile("other.db3", "mnuDatabaseSelect"); }, false},
    {"CreateDatabase", [](Command &t) { t.chooseFile("new.db3", "mnuDatabaseCreate"); }, false},
    {"UnicodeSwitch", [](Command &t) { t.item("mnuUnicode"); }, false},
};

} // namespace

TEST_P(CommandInsideTheTransaction, LeavesTheButtonsAsTheEngineSays)
{
    beginWithALostRow();
    dialogs.clear();
    GetParam().command(*this);
    expectButtonsFollowTheEngine(GetParam().inTransactionAfter);
}

INSTANTIATE_TEST_SUITE_P(Transactions, CommandInsideTheTransaction,
                         ::testing::ValuesIn(CommandCases),
                         [](const ::testing::TestParamInfo<CommandCase> &info) {
                             return std::string(info.param.name);
                         });
