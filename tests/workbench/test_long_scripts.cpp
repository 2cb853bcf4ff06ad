// A script of many short statements, each too short for the engine to look
// at the clock inside it: the window still gets its turn between them, and
// Esc stops the script before its next statement, which then fails as any
// failed run does. A long text gets the window its turns from the click or
// the key on, while the program itself reads and checks it, before the
// engine sees any of it.
#include "test_sql_run_fixture.h"

#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"
#include "shell/StatusBarLayout.h"
#include "support/CountedInserts.h"
#include "support/SecondConnection.h"

#include <QCheckBox>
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

    // Every look at the clock finds a turn of the window due: where the
    // first turn comes then shows which work looks at the clock at all,
    // whatever the machine's speed.
    void turnAtEveryLook()
    {
        win().LiteConnection1->SetLongRunClock(
            [now = qint64(0)]() mutable { return now += NanosecondsOf(LongRunDelayMs); });
    }

    // The whole delay passes right after the clock's first look from now
    // on: a turn comes at once only if the delay counts from there.
    void delayPassesAfterTheFirstLook()
    {
        win().LiteConnection1->SetLongRunClock([looked = false]() mutable {
            const qint64 now = looked ? NanosecondsOf(LongRunDelayMs) : 0;
            looked = true;
            return now;
        });
    }

    // From now on, `compiled` counts the engine's checks of what the
    // statements it prepares will do: none before it has seen the text.
    void countCompiling()
    {
        compiled = 0;
        sqlite3_set_authorizer(
            win().LiteConnection1->Handle(),
            [](void *count, int, const char *, const char *, const char *, const char *) {
                ++*static_cast<qint64 *>(count);
                return SQLITE_OK;
            },
            &compiled);
    }

    // Acts at the window's first turn: notes how far the run has got, tries
    // inputs that must not be acted on and, when told, presses Esc.
    void actAtFirstTurn(bool pressEsc)
    {
        TfrmCorvanemain &w = win();
        wordWrap = w.mmoSQLStatement[0]->WordWrap();
        postToWindow([this, pressEsc] {
            TfrmCorvanemain &w = win();
            ranServed = ran;
            compiledServed = compiled;
            queryTextServed = w.LiteQuery1->SQLText();
            panelServed = panel(spDatabase);
            QTest::mouseClick(w.chkMemoConv, Qt::LeftButton);
            QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_W, Qt::ControlModifier);
            closedServed = w.close();
            if (pressEsc)
                QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
            return true;
        });
    }

    void expectServedBeforeTheEngineSawTheText()
    {
        TfrmCorvanemain &w = win();
        EXPECT_EQ(compiledServed, 0) << "the window's first turn came after the engine's";
        EXPECT_EQ(ranServed, 0);
        EXPECT_EQ(panelServed, w.MainViewState.StatusText + " [ 0 rows read, Esc interrupts ]");
        EXPECT_FALSE(w.chkMemoConv->isChecked());
        EXPECT_EQ(w.mmoSQLStatement[0]->WordWrap(), wordWrap);
        EXPECT_FALSE(closedServed);
        EXPECT_TRUE(w.isVisible());
    }

    qint64 ran = 0;        // short statements run so far
    qint64 ranServed = -1; // as the posted handler saw it when it acted
    QString panelServed;   // the status bar's first panel then
    qint64 compiled = 0;
    qint64 compiledServed = -1;
    QString queryTextServed; // the query's SQL at the first turn
    bool wordWrap = false;
    bool closedServed = true;
};

// One SELECT of about 1.5 million characters: a literal of many lines.
QString LongSelect()
{
    QString sql = QStringLiteral("SELECT length('");
    for (int i = 0; i < 30000; ++i)
        sql += QStringLiteral("line %1 of a long literal, it''s long enough\r\n").arg(i, 5);
    return sql + QStringLiteral("') AS n");
}

// 3,000 short statements.
QString ShortScript()
{
    return ShortInserts("t", "a", 3000);
}

struct LongTextCase
{
    const char *name;
    QString (*text)();
    bool pressEsc;
    QStringList boxes;
    qint64 ran;      // short statements run in all
    qint64 rowValue; // the result's value; -1: no result
};

void PrintTo(const LongTextCase &c, std::ostream *os)
{
    *os << c.name;
}

// The characters of its literal: 30,000 lines of 48, CR LF included.
const qint64 LongSelectLength = 30000 * 48;
const QString NoRows = QStringLiteral("SQL statement without rows display.");
const QString EscBox = "SQL error:\r\n" + Interrupted;

const LongTextCase LongTextCases[] = {
    {"AScriptOfShortStatements", ShortScript, false, {NoRows}, 3000, -1},
    {"OneLongStatement", LongSelect, false, {}, 0, LongSelectLength},
    {"EscStopsAScriptBeforeItsFirstStatement", ShortScript, true, {EscBox}, 0, -1},
    {"EscStopsALongStatementBeforeItRuns", LongSelect, true, {EscBox}, 0, -1},
};

class LongTexts : public LongScripts, public ::testing::WithParamInterface<LongTextCase>
{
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

TEST_P(LongTexts, TheWindowTurnsFromTheClickOnWhileTheProgramReadsTheText)
{
    const LongTextCase &c = GetParam();
    TfrmCorvanemain &w = win();
    typeSql(0, c.text());
    dialogs.clear();
    turnAtEveryLook();
    countCompiling();
    actAtFirstTurn(c.pressEsc);
    click("btnExecSQL");

    expectServedBeforeTheEngineSawTheText();
    // Earlier still: while the program itself read and checked the text.
    EXPECT_NE(queryTextServed, w.LiteQuery1->SQLText())
        << "the window's first turn came after the query had the text";
    EXPECT_EQ(dialogs.texts(), c.boxes);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(shortRowsInFile(), c.ran);
    ASSERT_EQ(w.LiteQuery1->Active(), c.rowValue >= 0);
    if (c.rowValue >= 0) {
        EXPECT_EQ(w.LiteQuery1->Field(0)->AsLargeInt(), c.rowValue);
    }
    if (c.pressEsc) {
        EXPECT_EQ(compiled, 0) << "the engine prepared a statement after Esc";
    }
    // After the run, input is handled again.
    QTest::mouseClick(w.chkMemoConv, Qt::LeftButton);
    EXPECT_TRUE(w.chkMemoConv->isChecked());
    w.chkMemoConv->setChecked(false);
}

INSTANTIATE_TEST_SUITE_P(LongScripts, LongTexts, ::testing::ValuesIn(LongTextCases),
                         [](const ::testing::TestParamInfo<LongTextCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(LongScripts, F5OnALongStatementTurnsTheWindowFromTheKeyOn)
{
    TfrmCorvanemain &w = win();
    runSql(LongSelect());
    ASSERT_TRUE(w.LiteQuery1->Active());
    dialogs.clear();
    turnAtEveryLook();
    countCompiling();
    actAtFirstTurn(false);
    w.activateWindow();
    QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F5);

    expectServedBeforeTheEngineSawTheText();
    EXPECT_GT(compiled, 0) << "the statement did not run again";
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_TRUE(w.LiteQuery1->Active());
    EXPECT_EQ(w.LiteQuery1->Field(0)->AsLargeInt(), LongSelectLength);
}

namespace {

struct CommandCase
{
    const char *name;
    bool byKey; // F5 on the result of the text, else a click on "Open/Exec SQL"
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandClock : public LongScripts, public ::testing::WithParamInterface<CommandCase>
{
};

} // namespace

// The user's wait starts with the click or the key, not with the run: when
// the delay has passed by the time the program looks at the clock again,
// the window gets its turn at once, while the program still checks the text.
TEST_P(CommandClock, TheDelayCountsFromTheUsersCommand)
{
    TfrmCorvanemain &w = win();
    typeSql(0, LongSelect());
    if (GetParam().byKey)
        click("btnExecSQL");
    dialogs.clear();
    delayPassesAfterTheFirstLook();
    countCompiling();
    actAtFirstTurn(false);
    w.activateWindow();
    if (GetParam().byKey)
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F5);
    else
        click("btnExecSQL");

    expectServedBeforeTheEngineSawTheText();
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_TRUE(w.LiteQuery1->Active());
    EXPECT_EQ(w.LiteQuery1->Field(0)->AsLargeInt(), LongSelectLength);
}

INSTANTIATE_TEST_SUITE_P(LongScripts, CommandClock,
                         ::testing::Values(CommandCase{"ClickOnExec", false},
                                           CommandCase{"F5", true}),
                         [](const ::testing::TestParamInfo<CommandCase> &info) {
                             return std::string(info.param.name);
                         });
