// Reading a million rows: the engine's bare step loop against opening the same
// SELECT through TLiteQuery (FetchAll), and what the open result holds in
// memory. Run by hand: ./build/bench/fetch_bench [rows]
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

#include <sqlite3.h>

namespace {

const char *Select = "SELECT i, s, r, l, b FROM bench";

qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void Build(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray sql =
        QStringLiteral(
            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
            "CREATE TABLE bench(i INTEGER, s TEXT, r REAL, l TEXT, b BLOB);"
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
            " INSERT INTO bench SELECT x * 7919, printf('n%06d', x % 1000000), x / 3.0,"
            " printf('row %d of the benchmark table with some longer text %08x', x, x * 31),"
            " randomblob(16) FROM n;")
            .arg(rows)
            .toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "build failed: %s\n", error);
    sqlite3_close(db);
}

// The baseline: every row stepped, every column read, nothing kept.
double BareLoop(const QString &path, qint64 &dataBytes, qint64 &rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *stmt = nullptr;
    QElapsedTimer clock;
    clock.start();
    sqlite3_prepare_v2(db, Select, -1, &stmt, nullptr);
    qint64 sum = 0;
    dataBytes = 0;
    rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += sqlite3_column_int64(stmt, 0);
        const unsigned char *s = sqlite3_column_text(stmt, 1);
        const int sBytes = sqlite3_column_bytes(stmt, 1);
        sum += qint64(sqlite3_column_double(stmt, 2));
        const unsigned char *l = sqlite3_column_text(stmt, 3);
        const int lBytes = sqlite3_column_bytes(stmt, 3);
        const void *b = sqlite3_column_blob(stmt, 4);
        const int bBytes = sqlite3_column_bytes(stmt, 4);
        sum += (s ? s[0] : 0) + (l ? l[0] : 0) + (b ? 1 : 0);
        dataBytes += 8 + sBytes + 8 + lBytes + bBytes;
        ++rows;
    }
    sqlite3_finalize(stmt);
    const double seconds = clock.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    if (sum == 42)
        std::printf(" ");
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rowsWanted = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db3"));
    std::printf("building %d rows ...\n", rowsWanted);
    Build(path, rowsWanted);

    qint64 dataBytes = 0, rows = 0;
    BareLoop(path, dataBytes, rows); // warms the page cache

    TLiteConnection connection;
    connection.SetDatabase(path);
    connection.Open();
    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetSQLText(QString::fromLatin1(Select));
    query.SetReadOnly(true);
    // The two take turns, so a load that comes and goes on the machine meets
    // both alike; the best run of each counts.
    double bare = 1e9, layer = 1e9;
    qint64 held = 0;
    for (int run = 0; run < 5; ++run) {
        bare = std::min(bare, BareLoop(path, dataBytes, rows));
        query.Close();
        const qint64 before = ResidentBytes();
        QElapsedTimer clock;
        clock.start();
        query.Open();
        layer = std::min(layer, clock.nsecsElapsed() / 1e9);
        // The first open measures the memory: later ones may reuse what the
        // allocator kept from the one before.
        if (run == 0)
            held = ResidentBytes() - before;
    }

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
    std::printf("memory held           %.1f MB (%.1f bytes/row, %.2f x data; target <= 2)\n",
                held / 1e6, double(held) / rows, double(held) / dataBytes);
    std::printf("grid to last row      %.3f s, %d cells drawn, record %d of %d\n", scroll, drawn,
                query.RecNo(), query.RecordCount());
    return 0;
}
