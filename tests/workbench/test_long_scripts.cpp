// A script of many short statements, each too short for the engine to look
// at the clock inside it: the window still gets its turn between them, and
// Esc stops the script before its next statement, which then fails as any
// failed run does.
#include "test_sql_run_fixture.h"

#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "shell/StatusBarLayout.h"
#include "support/CountedInserts.h"
#include "support/SecondConnection.h"

#include <QTest>
#include <QToolButton>

#include <functional>
#include <ostream>
#include <string>

#include <sqlite3.h>

namespace {

const QString Interrupted = QStringLiteral("interrupted");
const QString RollBackBox =
    "SQL script error:\r\n" + Interrupted + "\r\n\r\nExecuting automatic RollBack";

struct EscCase
{
    const char *name;
    bool usersTransaction; // BEGIN TRANSACTION and a row 'in' run before the script
    QString before;        // what the script does before its short statements
    bool escInTransaction; // Esc waits for the engine to hold a transaction, or not to
    QString box;
    int beeps;
    QString kept;   // rows of t another program reads afterwards, before the short ones
    bool shortKept; // whether the short rows that ran stay as well
};

void PrintTo(const EscCase &c, std::ostream *os)
{
    *os << c.name;
}

const EscCase EscCases[] = {
    {"OutsideATransaction", false, QString(), false, "SQL error:\r\n" + Interrupted, 0, "one,two",
     true},
    {"InsideTheUsersTransaction", true, QString(), true, RollBackBox, 1, "one,two", false},
    {"InsideTheScriptsTransaction", false, "INSERT INTO t(a) VALUES ('before');\r\nBEGIN;\r\n",
     true, RollBackBox, 1, "one,two,before", false},
    // The script's own COMMIT came first: the failure is judged by the state
    // as the stopped statement began, not by what the window showed before.
    {"AfterTheScriptsCommit", true, "COMMIT;\r\n", false, "SQL error:\r\n" + Interrupted, 0,
     "one,two,in", true},
};

class LongScripts : public SqlRunFixture
{
protected:
    void SetUp() override
    {
        SqlRunFixture::SetUp();
        ASSERT_EQ(CountStatements(win().LiteConnection1->Handle(), ran), SQLITE_OK);
    }

    // Posts `handler` to the window before the run; it runs when the window
    // gets its turn, again at each turn while it returns false. It keeps what
    // it sees in the fixture, which outlives every event for the window.
    void postToWindow(const std::function<bool()> &handler)
    {
        QMetaObject::invokeMethod(
            &win(),
            [this, handler] {
                if (!handler())
                    postToWindow(handler);
            },
            Qt::QueuedConnection);
    }

    QString rowsInFile()
    {
        return SecondConnection(win().LiteConnection1->Database())
            .text("SELECT group_concat(a) FROM (SELECT a FROM t ORDER BY id)");
    }

    qint64 shortRowsInFile()
    {
        return SecondConnection(win().LiteConnection1->Database())
            .text("SELECT count(*) FROM t WHERE a = '300000'")
            .toLongLong();
    }

    qint64 ran = 0;        // short statements run so far
    qint64 ranServed = -1; // as the posted handler saw it when it acted
    QString panelServed;   // the status bar's first panel then
};

class EscBetweenStatements : public LongScripts, public ::testing::WithParamInterface<EscCase>
{
};

} // namespace

TEST_P(EscBetweenStatements, StopsTheScriptBeforeItsNextStatementAsAFailureThere)
{
    const EscCase &c = GetParam();
    TfrmCorvanemain &w = win();
    if (c.usersTransaction) {
        runSql("BEGIN TRANSACTION;");
        runSql("INSERT INTO t(a) VALUES ('in');");
        ASSERT_TRUE(w.btnCommit->isEnabled());
    }
    const int statements = 20000;
    typeSql(0, c.before + ShortInserts("t", "a", statements));
    dialogs.clear();
    const bool escInTransaction = c.escInTransaction;
    postToWindow([this, escInTransaction] {
        TfrmCorvanemain &w = win();
        if (ran == 0 || w.LiteConnection1->InTransaction() != escInTransaction)
            return false;
        ranServed = ran;
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
        return true;
    });
    click("btnExecSQL");
    const qint64 ranAtEsc = ranServed;

    ASSERT_GT(ranAtEsc, 0) << "the window never got its turn";
    EXPECT_LT(ranAtEsc, statements);
    EXPECT_EQ(ran, ranAtEsc) << "a statement ran after Esc";
    ASSERT_EQ(dialogs.texts(), QStringList{c.box});
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.beeps, c.beeps);
    EXPECT_FALSE(inTransaction());
    EXPECT_FALSE(w.btnCommit->isEnabled());
    EXPECT_FALSE(w.btnRollBack->isEnabled());
    EXPECT_FALSE(w.LiteQuery1->Active());
    // What ran before stays, or went with the automatic rollback.
    const qint64 shortRows = shortRowsInFile();
    EXPECT_EQ(shortRows, c.shortKept ? ranAtEsc : 0);
    QString expected = c.kept;
    for (qint64 i = 0; i < shortRows; ++i)
        expected += ",300000";
    EXPECT_EQ(rowsInFile(), expected);
}

INSTANTIATE_TEST_SUITE_P(LongScripts, EscBetweenStatements, ::testing::ValuesIn(EscCases),
                         [](const ::testing::TestParamInfo<EscCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(LongScripts, AnEventPostedBeforeTheRunIsServedBeforeItsLastStatement)
{
    const int statements = 5000;
    typeSql(0, ShortInserts("t", "a", statements));
    dialogs.clear();
    postToWindow([this] {
        ranServed = ran;
        panelServed = panel(spDatabase);
        return true;
    });
    click("btnExecSQL");

    EXPECT_GE(ranServed, 0) << "the event was not served by the end of the run";
    EXPECT_LT(ranServed, statements);
    EXPECT_EQ(panelServed, win().MainViewState.StatusText + " [ 0 rows read, Esc interrupts ]");
    EXPECT_EQ(ran, statements);
    EXPECT_EQ(dialogs.texts(), QStringList{"SQL statement without rows display."});
    EXPECT_EQ(shortRowsInFile(), statements);
}
