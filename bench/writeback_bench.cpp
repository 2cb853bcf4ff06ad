// Deleting a row that holds a big blob, and posting an edit of a short text in
// it: the engine's delete and update by the key alone against the table
// view's, which finds the row by the values read (the blob too, where the key
// is a bare rowid) and binds those values as they are stored, and reads the
// row back after an update.
// Run by hand: ./build/bench/writeback_bench [megabytes] [repetitions]
#include "BenchClock.h"
#include "BenchDatabase.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.db3"));

    sqlite3 *other = nullptr;
    sqlite3_open(path.toUtf8().constData(), &other);
    bench::Exec(other,
                QStringLiteral("CREATE TABLE b(id INTEGER PRIMARY KEY, v VARCHAR(10), p BLOB);"
                               "CREATE TABLE bare(v VARCHAR(10), p BLOB);"));
    auto addRow = [&](const char *table) {
        bench::Exec(other, QStringLiteral("DELETE FROM %1; INSERT INTO %1(v, p) VALUES"
                                          " ('small', randomblob(10)), ('big', randomblob(%2))")
                               .arg(QLatin1String(table))
                               .arg(qint64(megabytes) << 20));
    };

    // The same connection for every figure: its settings (synchronous off)
    // weigh more than the comparison.
    TLiteConnection connection;
    connection.SetDatabase(path);
    connection.Open();
    const double byKey = bench::MedianSeconds(
        repetitions, [&] { addRow("b"); },
        [&] { connection.ExecSQL(QStringLiteral("DELETE FROM b WHERE id = 2")); });
    auto viewDelete = [&](const char *name) {
        TLiteTable table;
        table.SetConnection(&connection);
        table.SetTableName(QLatin1String(name));
        return bench::MedianSeconds(
            repetitions,
            [&] {
                table.Close();
                addRow(name);
                table.Open();
                table.Last();
            },
            [&] { table.Delete(); });
    };
    const double keyed = viewDelete("b");
    const double bare = viewDelete("bare");

    // An edit of v, each time to another text so that every post writes.
    int edits = 0;
    auto nextText = [&edits] { return QStringLiteral("v%1").arg(++edits); };
    addRow("b");
    const double updateByKey = bench::MedianSeconds(repetitions, [&] {
        connection.ExecSQL(QStringLiteral("UPDATE b SET v = '%1' WHERE id = 2").arg(nextText()));
    });
    auto viewPost = [&](const char *name) {
        addRow(name);
        TLiteTable table;
        table.SetConnection(&connection);
        table.SetTableName(QLatin1String(name));
        table.Open();
        table.Last();
        return bench::MedianSeconds(repetitions, [&] {
            table.Edit();
            table.FieldByName(QStringLiteral("v"))->SetAsString(nextText());
            table.Post();
        });
    };
    const double keyedPost = viewPost("b");
    const double barePost = viewPost("bare");

    std::printf("delete of a row with a %d MB blob, median of %d\n", megabytes, repetitions);
    std::printf("  engine, by the key alone:          %8.2f ms\n", byKey * 1e3);
    std::printf("  table view, INTEGER PRIMARY KEY:   %8.2f ms (%.2f x)\n", keyed * 1e3,
                keyed / byKey);
    std::printf("  table view, bare rowid:            %8.2f ms (%.2f x)\n", bare * 1e3,
                bare / byKey);
    std::printf("edit of a short text in that row posted, median of %d\n", repetitions);
    std::printf("  engine, UPDATE by the key alone:   %8.2f ms\n", updateByKey * 1e3);
    std::printf("  table view, INTEGER PRIMARY KEY:   %8.2f ms (+%.2f ms)\n", keyedPost * 1e3,
                (keyedPost - updateByKey) * 1e3);
    std::printf("  table view, bare rowid:            %8.2f ms (+%.2f ms)\n", barePost * 1e3,
                (barePost - updateByKey) * 1e3);
    sqlite3_close(other);
    return 0;
}
