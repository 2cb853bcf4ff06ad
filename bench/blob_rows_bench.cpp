// Rows that hold big blobs, on the real main window headless:
// - a row move (Down in the table view, the grid painted after each key)
//   across rows with 90 MB blobs, against the same move across rows with
//   90-byte blobs: the goal is the same time, within noise;
// - posting a cell edit on a row with a 20 MB blob, against the engine's own
//   UPDATE of that row on the same connection: what the program adds. The
//   engine's own SELECT of the row is shown beside it: the view reads the row
//   again after each update.
// Each figure is the median of its repetitions.
// Run by hand: ./build/bench/blob_rows_bench [big MB [post MB [repetitions]]]
#include "BenchClock.h"
#include "BenchDatabase.h"
#include "Headless.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/LiteConnection.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

namespace {

constexpr int Rows = 5;

// big and small: five rows each of a short text and a zero-filled blob; one
// row with a blob of `postBytes` in edited, whose tag the engine writes.
bool MakeDatabase(const QString &path, qint64 bigBytes, qint64 postBytes)
{
    const QString rows = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
        " INSERT INTO %2(note, data) SELECT 'row ' || x, zeroblob(%3) FROM n;");
    return bench::Exec(
        path,
        QStringLiteral("CREATE TABLE big(id INTEGER PRIMARY KEY, note VARCHAR(20), data BLOB);"
                       "CREATE TABLE small(id INTEGER PRIMARY KEY, note VARCHAR(20), data BLOB);"
                       "CREATE TABLE edited(id INTEGER PRIMARY KEY, note VARCHAR(20), data BLOB,"
                       " tag INTEGER);"
                       "INSERT INTO edited(note, data) VALUES ('a', zeroblob(%1));")
                .arg(postBytes) +
            rows.arg(Rows).arg(QLatin1String("big")).arg(bigBytes) +
            rows.arg(Rows).arg(QLatin1String("small")).arg(90));
}

// The user's Down key on the grid, and the paint that shows where it went.
void Down(TDBGrid &grid)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&grid, &press);
    QApplication::sendEvent(&grid, &release);
    QApplication::processEvents();
    grid.viewport()->repaint();
}

// The median of the row moves, Down from the first row to the last, repeated.
double RowMove(TfrmCorvanemain &window, const QString &table, int repetitions)
{
    window.OpenTableInGrid(table);
    TDBGrid &grid = *window.DBGrid1;
    grid.setFocus();
    std::vector<double> moves;
    for (int r = 0; r < repetitions; ++r) {
        grid.setCurrentIndex(grid.model()->index(0, 1));
        grid.viewport()->repaint();
        for (int row = 1; row < Rows; ++row)
            moves.push_back(bench::Seconds([&] { Down(grid); }));
    }
    if (window.GridDataSet()->RecNo() != Rows)
        std::fprintf(stderr, "the moves did not reach the last row\n");
    return bench::Median(moves);
}

} // namespace

int main(int argc, char **argv)
{
    bench::HeadlessApplication app(argc, argv);
    const qint64 bigBytes = qint64(argc > 1 ? std::max(1, std::atoi(argv[1])) : 90) << 20;
    const qint64 postBytes = qint64(argc > 2 ? std::max(1, std::atoi(argv[2])) : 20) << 20;
    const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;

    bench::Installation installation;
    const QString path = installation.FilePath(QStringLiteral("bench.db3"));
    std::printf("building ...\n");
    if (!MakeDatabase(path, bigBytes, postBytes))
        return 1;

    bool wrong = false;
    {
        bench::MainWindow main(installation, {path}, QSize(1000, 700));
        TfrmCorvanemain &window = main.window;

        const double small = RowMove(window, QStringLiteral("small"), repetitions);
        const double big = RowMove(window, QStringLiteral("big"), repetitions);
        std::printf("row move in the table view (Down, then the grid painted), median of %d\n",
                    repetitions * (Rows - 1));
        std::printf("  rows with 90-byte blobs:            %9.2f ms\n", small * 1e3);
        std::printf("  rows with %4lld MB blobs:            %9.2f ms (%.2f x)\n", bigBytes >> 20,
                    big * 1e3, big / small);

        // Each post writes another value, so that every one rewrites the row.
        // The engine writes a column of its own: the view finds its row by
        // the values it read of the column it writes.
        window.OpenTableInGrid(QStringLiteral("edited"));
        TDataSet &data = *window.GridDataSet();
        TLiteConnection &connection = *window.LiteConnection1;
        int turn = 0;
        std::vector<double> engine, reading, program;
        // The row read back, as the view reads it after an update: the
        // engine's part of that, every column stepped over and read.
        auto readRow = [&connection] {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(connection.Handle(), "SELECT * FROM edited WHERE id = 1", -1, &stmt,
                               nullptr);
            qint64 bytes = 0;
            if (sqlite3_step(stmt) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    sqlite3_column_blob(stmt, c);
                    bytes += sqlite3_column_bytes(stmt, c);
                }
            sqlite3_finalize(stmt);
            return bytes;
        };
        // The first rounds also grow the files (the log, the database) to the
        // size that they then keep: they are not counted.
        const int warmUp = 10;
        for (int r = -warmUp; r < repetitions; ++r) {
            engine.push_back(bench::Seconds([&] {
                connection.ExecSQL(
                    QStringLiteral("UPDATE edited SET tag = %1 WHERE id = 1").arg(++turn));
            }));
            qint64 bytesRead = 0;
            reading.push_back(bench::Seconds([&] { bytesRead = readRow(); }));
            wrong = wrong || bytesRead < postBytes;
            program.push_back(bench::Seconds([&] {
                data.Edit();
                data.FieldByName(QStringLiteral("note"))
                    ->SetAsString(QStringLiteral("v%1").arg(turn));
                data.Post();
            }));
            wrong = wrong || data.FieldByName(QStringLiteral("data"))->BlobSize() != postBytes;
            if (r < 0) {
                engine.pop_back();
                reading.pop_back();
                program.pop_back();
            }
        }
        const double byEngine = bench::Median(engine), byProgram = bench::Median(program);
        std::printf("cell edit posted on a row with a %lld MB blob, median of %d\n",
                    postBytes >> 20, repetitions);
        std::printf("  engine's own UPDATE of the row:     %9.2f ms\n", byEngine * 1e3);
        std::printf("  engine's own SELECT of the row:     %9.2f ms\n",
                    bench::Median(reading) * 1e3);
        std::printf("  table view, edit and post:          %9.2f ms\n", byProgram * 1e3);
        std::printf("  the program's part beyond the engine: %7.2f ms (%.2f x the engine)\n",
                    (byProgram - byEngine) * 1e3, (byProgram - byEngine) / byEngine);
    }
    if (wrong)
        std::fprintf(stderr, "the post did not keep the blob: see the write-back tests\n");
    return wrong ? 1 : 0;
}
