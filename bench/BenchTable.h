#pragma once

// The benchmark table both benchmarks read: a million rows of an integer, a
// short text, a real, a longer text and a small blob, and the engine's bare
// step loop over it that every figure is measured against.
#include "BenchDatabase.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

#include <sqlite3.h>

namespace bench {

inline const char *Select = "SELECT i, s, r, l, b FROM bench";

inline void Build(const QString &path, int rows)
{
    Exec(path, QStringLiteral(
                   "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                   "CREATE TABLE bench(i INTEGER, s TEXT, r REAL, l TEXT, b BLOB);"
                   "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
                   " INSERT INTO bench SELECT x * 7919, printf('n%06d', x % 1000000), x / 3.0,"
                   " printf('row %d of the benchmark table with some longer text %08x', x, x * 31),"
                   " randomblob(16) FROM n;")
                   .arg(rows));
}

// The baseline: every row stepped, every column read, nothing kept.
inline double BareLoop(const QString &path, qint64 &dataBytes, qint64 &rows)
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

// The same loop when only its time counts.
inline double BareLoop(const QString &path)
{
    qint64 dataBytes = 0, rows = 0;
    return BareLoop(path, dataBytes, rows);
}

} // namespace bench
