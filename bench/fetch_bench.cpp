// Reading a million rows: the engine's bare step loop against opening the same
// SELECT through TLiteQuery (FetchAll), what the open result holds in memory,
// and what watching for long runs (the engine's progress handler, the status
// text and the painting after a quarter second) adds to the open, and the
// refresh of the open result.
// Run by hand: ./build/bench/fetch_bench [rows]
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/db/LongRunWatch.h"

#include "BenchTable.h"
#include "Headless.h"
#include "ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

namespace {

// Passes the ticks on to the watch and keeps the time spent in them.
struct TimedTicks : TLongRunObserver
{
    explicit TimedTicks(TLongRunWatch &watch) : watch(watch) {}
    void LongRunTick(qint64 rowsRead) override
    {
        QElapsedTimer clock;
        clock.start();
        watch.LongRunTick(rowsRead);
        seconds += clock.nsecsElapsed() / 1e9;
        ++ticks;
    }
    void LongRunEnded() override { watch.LongRunEnded(); }

    TLongRunWatch &watch;
    double seconds = 0;
    int ticks = 0;
};

} // namespace

int main(int argc, char **argv)
{
    bench::HeadlessApplication app(argc, argv);
    const int rowsWanted = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db3"));
    std::printf("building %d rows ...\n", rowsWanted);
    bench::Build(path, rowsWanted);

    qint64 dataBytes = 0, rows = 0;
    bench::BareLoop(path, dataBytes, rows); // warms the page cache

    TLiteConnection connection;
    connection.SetDatabase(path);
    connection.Open();
    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetSQLText(QString::fromLatin1(bench::Select));
    query.SetReadOnly(true);
    // The two take turns, so a load that comes and goes on the machine meets
    // both alike; the best run of each counts.
    double bare = 1e9, layer = 1e9;
    qint64 held = 0;
    for (int run = 0; run < 5; ++run) {
        bare = std::min(bare, bench::BareLoop(path, dataBytes, rows));
        query.Close();
        const qint64 before = bench::StatusBytes("VmRSS");
        QElapsedTimer clock;
        clock.start();
        query.Open();
        layer = std::min(layer, clock.nsecsElapsed() / 1e9);
        // The first open measures the memory: later ones may reuse what the
        // allocator kept from the one before.
        if (run == 0)
            held = bench::StatusBytes("VmRSS") - before;
    }

    // A refresh reads the rows aside and swaps them in whole: about the time
    // of an open, and for a moment the memory of two results.
    double refresh = 1e9;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        query.Refresh();
        refresh = std::min(refresh, clock.nsecsElapsed() / 1e9);
    }

    // The open without any progress handler against the open as the program
    // does it, watched, taken in turns: the best of each, and the median of
    // the ratios pair by pair (a drift of the machine's speed meets both).
    QLabel status;
    status.show();
    TLongRunWatch watch(&connection);
    watch.ShowProgress = [&](qint64 rowsRead) { status.setText(QString::number(rowsRead)); };
    TimedTicks timed(watch);
    connection.SetLongRunObserver(&timed);
    double watchedTotal = 0;
    const int turns = 11;
    double unwatched = 1e9, watched = 1e9;
    std::vector<double> ratios;
    for (int run = 0; run < turns; ++run) {
        double pair[2] = {0, 0};
        // Each goes first in every other pair: the second open of a pair
        // meets the memory the first one left.
        for (const bool watching : {run % 2 == 1, run % 2 == 0}) {
            query.Close();
            connection.Close();
            connection.Open();
            if (!watching)
                sqlite3_progress_handler(connection.Handle(), 0, nullptr, nullptr);
            QElapsedTimer clock;
            clock.start();
            query.Open();
            pair[watching] = clock.nsecsElapsed() / 1e9;
        }
        watchedTotal += pair[1];
        unwatched = std::min(unwatched, pair[0]);
        watched = std::min(watched, pair[1]);
        ratios.push_back(pair[1] / pair[0]);
    }
    std::sort(ratios.begin(), ratios.end());

    TDataSource source;
    source.SetDataSet(&query);
    TDBGrid grid;
    grid.resize(800, 600);
    int drawn = 0;
    grid.OnDrawDataCell = [&](QPainter &, const QRect &, TField *) { ++drawn; };
    grid.SetDataSource(&source);
    QElapsedTimer clock;
    clock.start();
    query.Last();
    grid.grab();
    const double scroll = clock.nsecsElapsed() / 1e9;

    std::printf("rows                  %lld\n", rows);
    std::printf("data size             %.1f MB (%.1f bytes/row)\n", dataBytes / 1e6,
                double(dataBytes) / rows);
    std::printf("(a) bare sqlite3_step %.3f s\n", bare);
    std::printf("(b) TLiteQuery open   %.3f s\n", layer);
    std::printf("ratio (b)/(a)         %.2f (target <= 1.5)\n", layer / bare);
    std::printf("(e) TLiteQuery refresh %.3f s\n", refresh);
    std::printf("memory held           %.1f MB (%.1f bytes/row, %.2f x data; target <= 2)\n",
                held / 1e6, double(held) / rows, double(held) / dataBytes);
    std::printf("(c) open, no progress handler %.3f s\n", unwatched);
    std::printf("(d) open, long runs watched   %.3f s\n", watched);
    std::printf("time in the ticks     %.1f ms in %d ticks, %.2f %% of the watched opens\n",
                timed.seconds * 1e3, timed.ticks, 100 * timed.seconds / watchedTotal);
    std::printf("ratio (d)/(c)         %.3f best, %.3f median of pairs (target <= 1.03)\n",
                watched / unwatched, ratios[ratios.size() / 2]);
    std::printf("grid to last row      %.3f s, %d cells drawn, record %d of %d\n", scroll, drawn,
                query.RecNo(), query.RecordCount());
    return 0;
}
