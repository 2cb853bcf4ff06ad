// Reading a million rows of texts from a UTF-8 and from a UTF-16 database:
// the engine's bare step loop (its texts as UTF-8) against opening the same
// SELECT through TLiteQuery, which reads a UTF-16 database's texts as the code
// units stored.
// Run by hand: ./build/bench/utf16_fetch_bench [rows] [repetitions]
#include "BenchClock.h"
#include "BenchDatabase.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

namespace {

// Both timings run this one statement, which reads an integer and two text columns of every row.
const char *const Select = "SELECT i, s, l FROM texts";

void Build(const QString &path, const char *encoding, int rows)
{
    bench::Exec(path,
                QStringLiteral(
                    "PRAGMA encoding = '%1'; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                    "CREATE TABLE texts(i INTEGER, s TEXT, l TEXT);"
                    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %2)"
                    " INSERT INTO texts SELECT x, printf('n%06d', x), printf('row %d of the"
                    " table, caf\u00e9 na\u00efve \u20ac %08x', x, x * 31) FROM n;")
                    .arg(QLatin1String(encoding))
                    .arg(rows));
}

void BareLoop(const QString &path)
{
    sqlite3 *db = nullptr;
    // The flags do not include create, so the file must already exist, made by Build.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, Select, -1, &stmt, nullptr);
    qint64 sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += sqlite3_column_int64(stmt, 0);
        for (int c = 1; c <= 2; ++c) {
            // This returns UTF-8, so in a UTF-16 database the engine converts each text as it is
            // read.
            const unsigned char *text = sqlite3_column_text(stmt, c);
            sum += text[0] + sqlite3_column_bytes(stmt, c);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The sum is used after the loop, so every value read counts toward a result; the print
    // happens only when it is 42.
    if (sum == 42)
        std::printf(" ");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and max lifts that to 1.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir folder;

    std::printf("%d rows of an integer and two texts, median of %d\n", rows, repetitions);
    // Each encoding gets its own file, for example "UTF-16le.db3".
    for (const char *encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        const QString path = folder.filePath(QStringLiteral("%1.db3").arg(encoding));
        Build(path, encoding, rows);
        const double bare = bench::MedianSeconds(repetitions, [&] { BareLoop(path); });
        // The connection opens once, outside the timed lambda, while BareLoop's figure includes
        // its own open and close.
        TLiteConnection connection;
        connection.SetDatabase(path);
        connection.Open();
        const double open = bench::MedianSeconds(repetitions, [&] {
            TLiteQuery query;
            query.SetConnection(&connection);
            query.SetSQLText(QString::fromLatin1(Select));
            query.SetReadOnly(true);
            query.Open();
        });
        // A ratio above 1 means opening the query took longer than the bare step loop.
        std::printf("  %-9s engine's step loop %8.1f ms   open %8.1f ms (%.2f x)\n", encoding,
                    bare * 1e3, open * 1e3, open / bare);
    }
    return 0;
}
