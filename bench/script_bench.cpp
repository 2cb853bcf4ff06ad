// Long SQL texts, headless. (1) Scripts of short INSERTs inside BEGIN/COMMIT
// run by "Open/Exec SQL" on the real main window against the engine's own
// loop (sqlite3_exec) on the same text and the same kind of database file:
// the ratio should stay flat as the script grows. (2) SELECT texts of growing
// size read by the program's own passes before the engine sees them: the
// statement classification, the single-table test, the line split and the
// query's text; the time per MB (a million characters) should stay flat.
// Fresh memory is part of every figure: where first touching a page is dear
// (a virtual machine), GLIBC_TUNABLES=glibc.malloc.hugetlb=1 shows the passes
// without most of that cost. Run by hand:
//   ./build/bench/script_bench [scripts|selects] [statements...]
// with both parts and 10000 100000 300000 statements by default.
#include "BenchDatabase.h"
#include "Headless.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/SingleTableSelect.h"
#include "platform/db/LiteQuery.h"
#include "platform/db/SqlLines.h"
#include "platform/ui/Memo.h"
#include "workbench/StatementClassification.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sqlite3.h>

namespace {

// A dump's shape: one short INSERT a line, all in one transaction.
QString InsertScript(int statements)
{
    QString sql = QStringLiteral("BEGIN;\r\n");
    sql.reserve(statements * 48);
    for (int i = 1; i <= statements; ++i)
        sql += QStringLiteral("INSERT INTO t VALUES (%1, 'row %1 of the script');\r\n").arg(i);
    sql += QStringLiteral("COMMIT;\r\n");
    return sql;
}

// A SELECT of one table with a long IN list: numbers, literals, quoted names
// and comments, a line each, until the text holds `bytes` characters.
QString LongSelect(qsizetype bytes)
{
    QString sql = QStringLiteral("SELECT id, a FROM t WHERE id IN (\r\n");
    sql.reserve(bytes + 100);
    for (int i = 0; sql.size() < bytes; ++i) {
        switch (i % 4) {
        case 0:
            sql += QStringLiteral("  %1,\r\n").arg(i);
            break;
        case 1:
            sql += QStringLiteral("  'it''s %1', -- a note\r\n").arg(i);
            break;
        case 2:
            sql += QStringLiteral("  \"a\" + [id] + `id` + %1, /* a remark */\r\n").arg(i);
            break;
        default:
            sql += QStringLiteral("  length(x'0102') + %1.5,\r\n").arg(i);
            break;
        }
    }
    sql += QStringLiteral("  0)");
    return sql;
}

// The engine's own loop on a database file set up as the program sets up
// its own, given the text as the engine takes it.
double EngineLoop(const QString &path, const QByteArray &utf8)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    bench::Exec(db, QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL;"
                                   "CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT);"));
    QElapsedTimer clock;
    clock.start();
    bench::Exec(db, utf8.constData());
    const double seconds = clock.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

// One click of "Open/Exec SQL" on the script in the first tab, into a new table.
double ProgramRun(TfrmCorvanemain &window)
{
    window.LiteConnection1->ExecSQL(QStringLiteral("DROP TABLE IF EXISTS t;"
                                                   "CREATE TABLE t(id INTEGER PRIMARY KEY,"
                                                   " a TEXT);"));
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    window.btnExecSQL->click();
    const double seconds = clock.nsecsElapsed() / 1e9;
    QApplication::processEvents(); // the notice's own events, outside the time
    return seconds;
}

double Best(int runs, const std::function<void()> &pass)
{
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        pass();
        best = std::min(best, clock.nsecsElapsed() / 1e9);
    }
    return best;
}

// (1): each script through the button and through the engine's own loop.
void RunScripts(TfrmCorvanemain &window, const QString &enginePath, const QList<int> &sizes)
{
    std::printf("(1) scripts of short INSERTs in one transaction, best of 3 each\n");
    std::printf("%12s %12s %12s %8s\n", "statements", "program s", "engine s", "ratio");
    for (int statements : sizes) {
        const QString script = InsertScript(statements);
        const QByteArray utf8 = script.toUtf8();
        window.mmoSQLStatement[0]->SetText(script);
        double program = 1e9, engine = 1e9;
        for (int run = 0; run < 3; ++run) {
            program = std::min(program, ProgramRun(window));
            engine = std::min(engine, EngineLoop(enginePath, utf8));
        }
        std::printf("%12d %12.3f %12.3f %8.2f\n", statements, program, engine, program / engine);
        std::fflush(stdout);
    }
    // What a click costs apart from the statements: closing the grid, the
    // cursor, the buttons and the notice.
    window.mmoSQLStatement[0]->SetText(QStringLiteral("BEGIN;\r\nCOMMIT;\r\n"));
    double empty = 1e9;
    for (int run = 0; run < 3; ++run)
        empty = std::min(empty, ProgramRun(window));
    std::printf("%12s %12.3f\n", "BEGIN/COMMIT", empty);
    window.mmoSQLStatement[0]->SetText(QString());
}

// (2): each pass over SELECT texts of 0.5, 5 and 50 MB.
void RunSelects(TfrmCorvanemain &window)
{
    std::printf("\n(2) the program's passes over a long SELECT text, ms per MB of text\n");
    std::printf("%8s %16s %14s %12s %12s %10s\n", "MB", "classification", "single-table",
                "line split", "query text", "all");
    sqlite3 *db = window.LiteConnection1->Handle();
    const SqliteApi &api = window.LiteConnection1->Api();
    for (const double mb : {0.5, 5.0, 50.0}) {
        const QString sql = LongSelect(qsizetype(mb * 1024 * 1024));
        const double size = sql.size() / (1024.0 * 1024.0);
        const int runs = mb < 10 ? 7 : 3;
        bool sink = false;
        // As a run classifies its text: before, and for the tables list.
        const double classify = Best(runs, [&] {
            sink ^= IsModifyingStatement(sql) || MentionsSqliteTable(sql);
            sink ^= HoldsSchemaChangeKeyword(sql);
        });
        // As the result of the run is judged for editing.
        const double single = Best(runs, [&] {
            std::vector<int> subqueries;
            sink ^= IsSingleTableSelect(sql, CatalogueViews(api, db), {&subqueries, 2});
        });
        // The query's SQL as lines, as SQL() gives them.
        const double lines = Best(runs, [&] { sink ^= SqlTextLines(sql).size() == 7; });
        // The text a run hands to the engine: set, then read back.
        const double text = Best(runs, [&] {
            TLiteQuery query;
            query.SetSQLText(sql);
            sink ^= query.SQLText().size() == 7;
        });
        const double all = classify + single + lines + text;
        std::printf("%8.1f %16.1f %14.1f %12.1f %12.1f %10.1f%s\n", size, classify * 1000 / size,
                    single * 1000 / size, lines * 1000 / size, text * 1000 / size,
                    all * 1000 / size, sink ? "" : " ");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    bench::HeadlessApplication app(argc, argv);
    const QString part = argc > 1 && !QChar(QLatin1Char(argv[1][0])).isDigit()
                             ? QString::fromLatin1(argv[1])
                             : QString();
    QList<int> sizes;
    for (int i = part.isEmpty() ? 1 : 2; i < argc; ++i)
        sizes << std::atoi(argv[i]);
    if (sizes.isEmpty())
        sizes = {10000, 100000, 300000};

    bench::Installation installation;
    const QString path = installation.FilePath(QStringLiteral("script.db3"));
    const QString enginePath = installation.FilePath(QStringLiteral("engine.db3"));

    bench::MainWindow main(installation, {path});
    TfrmCorvanemain &window = main.window;
    window.pgctrlSQL->setCurrentIndex(0);

    if (part != QLatin1String("selects"))
        RunScripts(window, enginePath, sizes);
    if (part != QLatin1String("scripts"))
        RunSelects(window);
    return 0;
}
