#include "DbFixture.h"

#include "platform/core/Exception.h"

#include <QElapsedTimer>

#include <functional>
#include <vector>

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

    QString errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const EDatabaseError &e) {
            return e.Message();
        }
        return QString();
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
    EXPECT_EQ(errorOf([&] { q->Open(); }), "interrupted");
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(observer.ticks.size(), 1u);
    EXPECT_EQ(observer.ended, 1);

    // The interrupt ends with the run: the next statements run as usual, and
    // what ran before the interrupted one stays.
    observer.onTick = nullptr;
    EXPECT_EQ(Scalar("SELECT count(*) FROM sqlite_schema WHERE name = 'kept'").toLongLong(), 1);
}

TEST_F(LongRun, AnInterruptedRefreshLeavesTheCursorOnTheRowsStillHeld)
{
    // 500 rows, quick to read at first and slow once the cost goes up.
    connection.ExecSQL("CREATE TABLE cost(n); INSERT INTO cost VALUES (1);");
    auto q = query(SlowRows("500", "(SELECT n FROM cost)"));
    q->Open();
    q->Last();
    ASSERT_EQ(q->RecNo(), 500);
    connection.ExecSQL("UPDATE cost SET n = 20000");
    int layouts = 0;
    QObject::connect(q.get(), &TDataSet::layoutChanged, [&layouts] { ++layouts; });
    observer.onTick = [this] { connection.Interrupt(); };

    EXPECT_EQ(errorOf([&] { q->Refresh(); }), "interrupted");
    EXPECT_TRUE(q->Active());
    EXPECT_LT(q->RecordCount(), 500);
    EXPECT_GE(layouts, 1);
    EXPECT_GE(q->RecNo(), 1);
    EXPECT_LE(q->RecNo(), q->RecordCount());
    EXPECT_EQ(observer.ended, 1);
}
