// How long the window goes without a turn when "Open/Exec SQL" starts a long
// text, headless, on the real main window: from the click to the first
// statement the engine runs, and over the whole click. A turn is an event
// posted to the window being served; each one posts the next. (1) a dump of
// about 20 MB, many short statements in one transaction; (2) one SELECT of
// about 50 MB, a long literal: the engine's own preparation of it is in the
// first figure and beyond the program's reach. Also the process's peak
// memory during the click, as a multiple of the text's size in UTF-16.
// Run by hand:
//   ./build/bench/script_gaps_bench [runs] [dump MB] [statement MB]
// with 3 runs, 20 and 50 by default.
#include "PrintingDialogs.h"
#include "forms/TfrmCorvanemain.h"
#include "platform/db/LiteConnection.h"
#include "platform/ui/Memo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

namespace {

// One of /proc/self/status's sizes ("VmRSS", "VmHWM") in bytes.
qint64 StatusBytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// From here on VmHWM counts from what the process holds now.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A dump's shape: the schema, then one INSERT a line in one transaction,
// rows of a few columns as a real table has them.
QString Dump(qsizetype bytes)
{
    QString sql = QStringLiteral("PRAGMA foreign_keys=OFF;\r\nBEGIN TRANSACTION;\r\n"
                                 "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, price REAL,"
                                 " note TEXT, code BLOB);\r\n");
    sql.reserve(bytes + 200);
    for (int i = 1; sql.size() < bytes; ++i)
        sql += QStringLiteral("INSERT INTO t VALUES(%1,'item %1 of the dump',%2.25,%3,X'%4');\r\n")
                   .arg(i)
                   .arg(i % 977)
                   .arg(i % 3 ? QStringLiteral("NULL") : QStringLiteral("'it''s noted'"))
                   .arg(i % 65536, 4, 16, QLatin1Char('0'));
    sql += QStringLiteral("COMMIT;\r\n");
    return sql;
}

// One statement: a SELECT of a text literal of many lines, which the engine
// prepares about as fast as it reads it, so that what the figures show is
// mostly the program's own work.
QString LongSelect(qsizetype bytes)
{
    QString sql = QStringLiteral("SELECT length('");
    sql.reserve(bytes + 100);
    for (int i = 0; sql.size() < bytes; ++i)
        sql += QStringLiteral("line %1 of a long text, it''s quoted as a literal\r\n").arg(i);
    sql += QStringLiteral("') AS n");
    return sql;
}

// The turns of the window, each an event it served.
class Turns
{
public:
    explicit Turns(QObject *window) : m_window(window) {}

    void Start(const QElapsedTimer &clock)
    {
        m_clock = &clock;
        m_times.clear();
        m_on = true;
        Post();
    }
    void Stop() { m_on = false; }
    const std::vector<qint64> &Times() const { return m_times; }

private:
    void Post()
    {
        QMetaObject::invokeMethod(
            m_window,
            [this] {
                if (!m_on)
                    return;
                m_times.push_back(m_clock->nsecsElapsed());
                Post();
            },
            Qt::QueuedConnection);
    }

    QObject *m_window;
    const QElapsedTimer *m_clock = nullptr;
    std::vector<qint64> m_times;
    bool m_on = false;
};

// When the engine began its first statement after `armed`.
struct FirstStatement
{
    const QElapsedTimer *clock = nullptr;
    qint64 at = -1;
    bool armed = false;
};

int OnStatement(unsigned, void *context, void *, void *)
{
    auto *first = static_cast<FirstStatement *>(context);
    if (first->armed && first->at < 0)
        first->at = first->clock->nsecsElapsed();
    return 0;
}

// The longest stretch without a turn in [from, to], both ends included.
double LongestGapMs(const std::vector<qint64> &turns, qint64 from, qint64 to)
{
    qint64 last = from, longest = 0;
    for (qint64 t : turns) {
        if (t > to)
            break;
        longest = std::max(longest, t - last);
        last = t;
    }
    return std::max(longest, to - last) / 1e6;
}

struct Figures
{
    double toFirstMs = 0; // the longest gap from the click to the first statement
    double firstAtMs = 0; // when that statement began
    double wholeMs = 0;   // the longest gap of the whole click
    double totalMs = 0;   // the whole click
    double peak = 0;      // peak memory of the process as a multiple of the text
};

Figures Click(TfrmCorvanemain &window, const QString &text, Turns &turns, FirstStatement &first)
{
    window.mmoSQLStatement[0]->SetText(text);
    window.LiteConnection1->ExecSQL(QStringLiteral("DROP TABLE IF EXISTS t"));
    QApplication::processEvents();
    ResetPeak();
    const qint64 before = StatusBytes("VmHWM");
    QElapsedTimer clock;
    first.clock = &clock;
    first.at = -1;
    first.armed = true;
    clock.start();
    turns.Start(clock);
    window.btnExecSQL->click();
    const qint64 end = clock.nsecsElapsed();
    turns.Stop();
    first.armed = false;
    const qint64 peak = StatusBytes("VmHWM");
    QApplication::processEvents();
    Figures f;
    const qint64 firstAt = first.at < 0 ? end : first.at;
    f.toFirstMs = LongestGapMs(turns.Times(), 0, firstAt);
    f.firstAtMs = firstAt / 1e6;
    f.wholeMs = LongestGapMs(turns.Times(), 0, end);
    f.totalMs = end / 1e6;
    f.peak = double(peak - before) / (double(text.size()) * 2);
    return f;
}

void Report(const char *name, TfrmCorvanemain &window, const QString &text, int runs, Turns &turns,
            FirstStatement &first)
{
    std::printf("%s: %.1f MB of text, %d runs\n", name, text.size() / 1e6, runs);
    std::printf("%6s %16s %14s %16s %10s %14s\n", "run", "gap to first ms", "first at ms",
                "longest gap ms", "total ms", "peak x text");
    std::vector<double> gaps;
    for (int run = 1; run <= runs; ++run) {
        const Figures f = Click(window, text, turns, first);
        gaps.push_back(f.toFirstMs);
        std::printf("%6d %16.1f %14.1f %16.1f %10.1f %14.2f\n", run, f.toFirstMs, f.firstAtMs,
                    f.wholeMs, f.totalMs, f.peak);
        std::fflush(stdout);
    }
    std::printf("%6s %16.1f\n\n", "worst", *std::max_element(gaps.begin(), gaps.end()));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SQLite-Corvanedb"));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const double dumpMb = argc > 2 ? std::atof(argv[2]) : 20;
    const double selectMb = argc > 3 ? std::atof(argv[3]) : 50;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    QDir::setCurrent(dir.path());
    qputenv("CORVANE_REGISTRY_PATH", dir.filePath(QStringLiteral("registry.reg")).toUtf8());
    const QString path = dir.filePath(QStringLiteral("gaps.db3"));

    bench::PrintingDialogs dialogs;
    SetDialogs(&dialogs);
    TfrmCorvanemain window(dir.filePath(QStringLiteral("prog/SQLite-Corvanedb")), {path});
    window.show();
    QApplication::processEvents();
    window.pgctrlSQL->setCurrentIndex(0);

    Turns turns(&window);
    FirstStatement first;
    sqlite3_trace_v2(window.LiteConnection1->Handle(), SQLITE_TRACE_STMT, &OnStatement, &first);

    if (dumpMb > 0)
        Report("(1) dump", window, Dump(qsizetype(dumpMb * 1e6)), runs, turns, first);
    if (selectMb > 0)
        Report("(2) one statement", window, LongSelect(qsizetype(selectMb * 1e6)), runs, turns,
               first);
    sqlite3_trace_v2(window.LiteConnection1->Handle(), 0, nullptr, nullptr);
    window.mmoSQLStatement[0]->SetText(QString());
    SetDialogs(nullptr);
    return 0;
}
