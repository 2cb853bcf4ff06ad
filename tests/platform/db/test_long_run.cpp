#include "DbFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/DataSource.h"
#include "support/CountedInserts.h"
#include "support/SecondConnection.h"

#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

// `count` rows that come slowly: each one counts to `cost` first.
QString SlowRows(const QString &count, const QString &cost = "20000")
{
    return "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " + count +
           ") SELECT x, (WITH RECURSIVE d(y) AS (SELECT x UNION ALL SELECT y + 1 FROM d"
           " WHERE y < x + " +
           cost + ") SELECT count(*) FROM d) AS n FROM c";
}

struct Tick
{
    qint64 elapsedMs;
    qint64 rowsRead;
};

// Records what the connection reports; `onTick` acts inside the run.
class RecordingObserver : public TLongRunObserver
{
public:
    void LongRunTick(qint64 rowsRead) override
    {
        ticks.push_back({clock.elapsed(), rowsRead});
        if (onTick)
            onTick();
    }
    void LongRunEnded() override { ++ended; }

    QElapsedTimer clock;
    std::vector<Tick> ticks;
    int ended = 0;
    std::function<void()> onTick;
};

class LongRun : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        connection.SetLongRunObserver(&observer);
    }
    void TearDown() override { connection.SetLongRunObserver(nullptr); }

    std::unique_ptr<TLiteQuery> query(const QString &sql)
    {
        auto q = std::make_unique<TLiteQuery>();
        q->SetConnection(&connection);
        q->SetSQLText(sql);
        return q;
    }

    RecordingObserver observer;
};

} // namespace

TEST_F(LongRun, ARunTicksOnceItHasGoneOnForAQuarterSecondWithTheRowsReadSoFar)
{
    auto q = query(SlowRows("200"));
    observer.clock.start();
    q->Open();

    ASSERT_FALSE(observer.ticks.empty());
    EXPECT_GE(observer.ticks.front().elapsedMs, LongRunDelayMs);
    for (size_t i = 1; i < observer.ticks.size(); ++i) {
        EXPECT_GE(observer.ticks[i].rowsRead, observer.ticks[i - 1].rowsRead);
        // At most one tick per tick interval, however often the engine looks.
        EXPECT_GE(observer.ticks[i].elapsedMs - observer.ticks[i - 1].elapsedMs, LongRunTickMs);
    }
    EXPECT_GT(observer.ticks.back().rowsRead, 0);
    EXPECT_LE(observer.ticks.back().rowsRead, 200);
    EXPECT_EQ(observer.ended, 1);
    EXPECT_EQ(q->RecordCount(), 200);
}

TEST_F(LongRun, QuickRunsNeverTick)
{
    connection.ExecSQL("CREATE TABLE t(x); INSERT INTO t VALUES (1), (2);");
    auto q = query("SELECT * FROM t");
    q->Open();
    q->Refresh();
    TLiteTable table;
    table.SetConnection(&connection);
    table.SetTableName("t");
    table.Open();
    EXPECT_TRUE(observer.ticks.empty());
    EXPECT_EQ(observer.ended, 0);
}

TEST_F(LongRun, AnInterruptInsideTheRunFailsItWithTheEnginesMessage)
{
    observer.onTick = [this] { connection.Interrupt(); };
    auto q = query("CREATE TABLE kept(x);\r\n" + SlowRows("2000"));
    EXPECT_EQ(ErrorOf([&] { q->Open(); }), "interrupted");
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(observer.ticks.size(), 1u);
    EXPECT_EQ(observer.ended, 1);

    // The interrupt ends with the run: the next statements run as usual, and
    // what ran before the interrupted one stays.
    observer.onTick = nullptr;
    EXPECT_EQ(Scalar("SELECT count(*) FROM sqlite_schema WHERE name = 'kept'").toLongLong(), 1);
}

TEST_F(LongRun, AnInterruptedRefreshLeavesRowsCursorAndFieldsAsTheyWere)
{
    // 1,000 rows, quick to read; millions, and one column more, once the
    // second table has grown a column and the size has gone up.
    connection.ExecSQL("CREATE TABLE size(n); INSERT INTO size VALUES (1000);"
                       "CREATE TABLE tag(label); INSERT INTO tag VALUES ('old');");
    auto q = query("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
                   " WHERE x < (SELECT n FROM size)) SELECT * FROM c CROSS JOIN tag");
    q->Open();
    q->SetRecNo(700);
    TField *const x = q->Field(0);
    TField *const label = q->Field(1);
    connection.ExecSQL("ALTER TABLE tag ADD COLUMN extra DEFAULT 'new';"
                       "UPDATE tag SET label = 'new'; UPDATE size SET n = 5000000;");
    TDataSource source;
    source.SetDataSet(q.get());
    int viewSignals = 0;
    for (auto signal : {&TDataSet::layoutChanged, &TDataSet::cursorMoved, &TDataSet::stateChanged})
        QObject::connect(q.get(), signal, [&viewSignals] { ++viewSignals; });
    QObject::connect(q.get(), &TDataSet::rowChanged, [&viewSignals] { ++viewSignals; });
    int dataChanges = 0;
    source.OnDataChange = [&dataChanges](TField *) { ++dataChanges; };

    // What a grid painting from inside the run would read.
    int countSeen = 0, recNoSeen = 0;
    QString lastRowSeen;
    observer.onTick = [&] {
        countSeen = q->RecordCount();
        recNoSeen = q->RecNo();
        TDataSet::DisplayRowScope row(q.get(), 999);
        lastRowSeen = q->Field(0)->AsString() + " " + q->Field(1)->AsString();
        connection.Interrupt();
    };
    EXPECT_EQ(ErrorOf([&] { q->Refresh(); }), "interrupted");

    ASSERT_EQ(observer.ticks.size(), 1u);
    EXPECT_GT(observer.ticks.front().rowsRead, 0); // the read was under way
    EXPECT_EQ(countSeen, 1000);
    EXPECT_EQ(recNoSeen, 700);
    EXPECT_EQ(lastRowSeen, "1000 old");
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->RecordCount(), 1000);
    EXPECT_EQ(q->RecNo(), 700);
    ASSERT_EQ(q->FieldCount(), 2);
    EXPECT_EQ(q->Field(0), x);
    EXPECT_EQ(q->Field(1), label);
    EXPECT_EQ(x->AsLargeInt(), 700);
    EXPECT_EQ(label->AsString(), "old");
    EXPECT_EQ(viewSignals, 0);
    EXPECT_EQ(dataChanges, 0);
    q->Last();
    EXPECT_EQ(x->AsLargeInt(), 1000);
    q->SetRecNo(700);
    EXPECT_EQ(observer.ended, 1);

    // Read to its end, the refresh replaces rows and fields and keeps the
    // record number where the rows still reach it, else takes the last row.
    observer.onTick = nullptr;
    connection.ExecSQL("UPDATE size SET n = 20");
    q->Refresh();
    EXPECT_EQ(q->RecordCount(), 20);
    EXPECT_EQ(q->RecNo(), 20);
    ASSERT_EQ(q->FieldCount(), 3);
    EXPECT_EQ(q->Field(1)->AsString(), "new");
    EXPECT_EQ(q->Field(2)->FieldName(), "extra");
    EXPECT_GE(dataChanges, 1);
    connection.ExecSQL("UPDATE size SET n = 30");
    q->SetRecNo(12);
    q->Refresh();
    EXPECT_EQ(q->RecordCount(), 30);
    EXPECT_EQ(q->RecNo(), 12);
    EXPECT_EQ(q->Field(0)->AsLargeInt(), 12);
}

namespace {

struct ScriptCase
{
    const char *name;
    QString before;     // what the script does before its short statements
    bool inTransaction; // whether the interrupted run leaves a transaction open
    qint64 committed;   // rows of s another program reads then; -1: those that ran
};

void PrintTo(const ScriptCase &c, std::ostream *os)
{
    *os << c.name;
}

const ScriptCase ScriptCases[] = {
    // Each statement commits by itself: what ran stays.
    {"OutsideATransaction", QString(), false, -1},
    // Nothing is committed, and nothing is rolled back either: the open
    // transaction is the caller's to end.
    {"InsideTheScriptsTransaction", "INSERT INTO s(n) VALUES (0);\r\nBEGIN;\r\n", true, 1},
};

class ScriptRun : public LongRun, public ::testing::WithParamInterface<ScriptCase>
{
};

} // namespace

TEST_P(ScriptRun, AScriptOfShortStatementsTicksBetweenThemAndAnInterruptStopsItThere)
{
    const ScriptCase &c = GetParam();
    const int statements = 20000;
    qint64 ran = 0;
    ASSERT_EQ(CountStatements(connection.Handle(), ran), SQLITE_OK);
    connection.ExecSQL("CREATE TABLE s(n)");
    qint64 ranAtTick = -1;
    bool inTransactionAtTick = false;
    observer.onTick = [&] {
        ranAtTick = ran;
        inTransactionAtTick = connection.InTransaction();
        connection.Interrupt();
    };
    auto q = query(c.before + ShortInserts("s", "n", statements));
    EXPECT_EQ(ErrorOf([&] { q->Open(); }), "interrupted");

    ASSERT_EQ(observer.ticks.size(), 1u);
    EXPECT_EQ(observer.ended, 1);
    EXPECT_GT(ranAtTick, 0);
    EXPECT_LT(ranAtTick, statements);
    // The statement that was to follow the tick never ran.
    EXPECT_EQ(ran, ranAtTick);
    EXPECT_EQ(inTransactionAtTick, c.inTransaction);
    EXPECT_EQ(connection.InTransaction(), c.inTransaction);
    const qint64 before = c.before.isEmpty() ? 0 : 1;
    EXPECT_EQ(Scalar("SELECT count(*) FROM s").toLongLong(), before + ran);
    EXPECT_EQ(SecondConnection(folder.file("test.db3")).text("SELECT count(*) FROM s").toLongLong(),
              c.committed < 0 ? ran : c.committed);

    // The interrupt ended with the run: the next script runs to its end.
    observer.onTick = nullptr;
    if (connection.InTransaction())
        connection.Rollback();
    auto again = query("DELETE FROM s;\r\n" + ShortInserts("s", "n", 3));
    EXPECT_EQ(ErrorOf([&] { again->Open(); }), "SQL statement doesn't return rows");
    EXPECT_EQ(Scalar("SELECT count(*) FROM s").toLongLong(), 3);
}

INSTANTIATE_TEST_SUITE_P(LongRun, ScriptRun, ::testing::ValuesIn(ScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase> &info) {
                             return std::string(info.param.name);
                         });

namespace {

// A clock that moves only when the test moves it.
struct ManualClock
{
    qint64 now = 0;
    void pass(int milliseconds) { now += NanosecondsOf(milliseconds); }
};

struct CommandCase
{
    const char *name;
    bool command; // the run belongs to a command of the user's that began first
    // What happens between the command's start (or the test's) and the run.
    std::function<void(TLiteConnection &, ManualClock &, TLiteConnection::ActScope *)> before;
    size_t ticks;
    int ended;
    QString error; // of the run; empty: it ran
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

const CommandCase CommandCases[] = {
    {"ARunAloneCountsFromItsOwnStart", false,
     [](TLiteConnection &, ManualClock &clock, TLiteConnection::ActScope *) {
         clock.pass(LongRunDelayMs);
     },
     0, 0, QString()},
    // The program's own work before the run took the whole delay.
    {"ARunInsideACommandCountsFromTheCommand", true,
     [](TLiteConnection &, ManualClock &clock, TLiteConnection::ActScope *) {
         clock.pass(LongRunDelayMs);
     },
     1, 1, QString()},
    {"APassOfTheCommandTicksAndItsRunGoesOnFromThere", true,
     [](TLiteConnection &connection, ManualClock &clock, TLiteConnection::ActScope *) {
         clock.pass(LongRunDelayMs);
         TLiteConnection::RunScope pass(connection);
         pass.Turn()();
         pass.Turn()(); // too soon for another
         clock.pass(LongRunTickMs);
     },
     2, 2, QString()},
    {"EscDuringTheCommandStopsItsRunBeforeItsFirstStatement", true,
     [](TLiteConnection &connection, ManualClock &, TLiteConnection::ActScope *) {
         connection.Interrupt();
     },
     0, 0, "interrupted"},
    {"EscDuringAPassOfTheCommandStopsItsRunToo", true,
     [](TLiteConnection &connection, ManualClock &, TLiteConnection::ActScope *) {
         TLiteConnection::RunScope pass(connection);
         connection.Interrupt();
     },
     0, 0, "interrupted"},
    // A box, for one: what follows is no longer the command's wait.
    {"AnEndedCommandLeavesItsRunToItsOwnClock", true,
     [](TLiteConnection &connection, ManualClock &clock, TLiteConnection::ActScope *act) {
         clock.pass(LongRunDelayMs);
         connection.Interrupt();
         act->End();
     },
     0, 0, QString()},
};

class Commands : public LongRun, public ::testing::WithParamInterface<CommandCase>
{
protected:
    void SetUp() override
    {
        LongRun::SetUp();
        connection.SetLongRunClock([this] { return clock.now; });
    }
    void TearDown() override
    {
        connection.SetLongRunClock({});
        LongRun::TearDown();
    }

    ManualClock clock;
};

} // namespace

TEST_P(Commands, TheWindowsTurnsCountFromTheUsersCommandNotFromItsRun)
{
    const CommandCase &c = GetParam();
    std::optional<TLiteConnection::ActScope> act;
    if (c.command)
        act.emplace(connection);
    c.before(connection, clock, act ? &*act : nullptr);
    auto q = query("CREATE TABLE kept(x);\r\nSELECT 1 AS one");
    EXPECT_EQ(ErrorOf([&] { q->Open(); }), c.error);
    act.reset();

    EXPECT_EQ(observer.ticks.size(), c.ticks);
    EXPECT_EQ(observer.ended, c.ended);
    for (const Tick &tick : observer.ticks)
        EXPECT_EQ(tick.rowsRead, 0);
    // Stopped before its first statement, or run to its end.
    EXPECT_EQ(Scalar("SELECT count(*) FROM sqlite_schema WHERE name = 'kept'").toLongLong(),
              c.error.isEmpty() ? 1 : 0);
    EXPECT_EQ(q->Active(), c.error.isEmpty());

    // The command is over: the next run counts from its own start again,
    // and no Esc of the command's stays for it.
    observer.ticks.clear();
    auto again = query("SELECT 2 AS two");
    EXPECT_EQ(ErrorOf([&] { again->Open(); }), QString());
    EXPECT_TRUE(observer.ticks.empty());
}

INSTANTIATE_TEST_SUITE_P(LongRun, Commands, ::testing::ValuesIn(CommandCases),
                         [](const ::testing::TestParamInfo<CommandCase> &info) {
                             return std::string(info.param.name);
                         });

// A long text goes to the engine in pieces, each with a turn of the window
// after it: a character of two UTF-16 units where a piece ends arrives whole,
// whichever unit the piece would end on.
TEST_F(LongRun, ALongTextReachesTheEngineWholeWhereverItsPiecesEnd)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const QString &before : {QString(), QString("x")}) {
        const QString value = before + emoji.repeated(300000) + "y";
        auto q = query("SELECT length(v) AS n, v FROM (SELECT '" + value + "' AS v)");
        q->Open();
        EXPECT_EQ(q->Field(0)->AsLargeInt(), before.size() + 300000 + 1);
        EXPECT_TRUE(q->Field(1)->AsString() == value) << "before: " << before.toStdString();
    }
}
