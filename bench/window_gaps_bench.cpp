// How long the real main window goes without a turn, headless, while the
// program works on something big, and the peak of this process's memory
// meanwhile:
// - "Open/Exec SQL" on a long text, from the click to the first statement the
//   engine runs and over the whole click: (1) a dump of about 20 MB, many
//   short statements in one transaction; (2) one SELECT of about 50 MB, a
//   long literal: the engine's own preparation of it is in the first figure
//   and beyond the program's reach. The peak as a multiple of the text's
//   size in UTF-16.
// - The selection of the row of an 80 MP PNG and of an 80 MP JPEG XR picture
//   with the picture panel shown, until the picture shows; also split into
//   the move's own handler and the longest gap after it. The peak as a
//   multiple of the bitmap (4 bytes a pixel); the JPEG XR decoder's child
//   counts for nothing in it.
// A turn is a 1 ms timer or an event posted to the window being served (each
// one posts the next); a gap is the longest time in which either was not
// served. The goal is a gap of at most 250 ms in each case. Making the JPEG XR
// picture needs JxrEncApp (Debian package libjxr-tools).
// Run by hand:
//   ./build/bench/window_gaps_bench [--runs N] [--dump MB] [--statement MB]
//                                   [--picture WIDTHxHEIGHT]
// with 3 runs of each text, 20, 50 and 10000x8000 by default; 0 leaves out
// that case.
#include "BigPictures.h"
#include "Headless.h"
#include "PictureTable.h"
#include "ProcessMemory.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteConnection.h"
#include "platform/ui/Memo.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

namespace {

constexpr double MB = 1024.0 * 1024.0;

// Notes on one clock each time the window serves a 1 ms timer or an event
// posted to it (posted again as soon as it is served).
class GapWatch : public QObject
{
public:
    explicit GapWatch(QObject *window) : m_window(window)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_timerTurns.push_back(Now()); });
        m_window->installEventFilter(this);
    }
    ~GapWatch() override { m_window->removeEventFilter(this); }

    // The clock starts from 0.
    void Start()
    {
        m_timerTurns.clear();
        m_postedTurns.clear();
        m_clock.start();
        m_running = true;
        m_timer.start();
        QCoreApplication::postEvent(m_window, new QEvent(Beat));
    }
    // Returns when the watch ended.
    qint64 Stop()
    {
        m_running = false;
        m_timer.stop();
        return Now();
    }
    qint64 Now() const { return m_clock.nsecsElapsed(); }

    // The longest time within [from, to] in which the window served no timer,
    // or no posted event, in milliseconds.
    double LongestGapMs(qint64 from, qint64 to) const
    {
        return std::max(Longest(m_timerTurns, from, to), Longest(m_postedTurns, from, to)) / 1e6;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != Beat)
            return false;
        if (m_running) {
            m_postedTurns.push_back(Now());
            QCoreApplication::postEvent(m_window, new QEvent(Beat));
        }
        return true;
    }

private:
    static qint64 Longest(const std::vector<qint64> &turns, qint64 from, qint64 to)
    {
        qint64 last = from, longest = 0;
        for (const qint64 turn : turns) {
            if (turn <= from)
                continue;
            if (turn > to)
                break;
            longest = std::max(longest, turn - last);
            last = turn;
        }
        return std::max(longest, to - last);
    }

    static inline const QEvent::Type Beat = QEvent::Type(QEvent::registerEventType());
    QObject *m_window;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::vector<qint64> m_timerTurns;
    std::vector<qint64> m_postedTurns;
    bool m_running = false;
};

// The headline of a case: its worst longest gap and its peak.
struct Headline
{
    const char *what;
    double gapMs;
    double peak;
    const char *of;
};

// ---- Long texts ----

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

// When the engine began its first statement after `armed`.
struct FirstStatement
{
    const GapWatch *watch = nullptr;
    qint64 at = -1;
    bool armed = false;
};

int OnStatement(unsigned, void *context, void *, void *)
{
    auto *first = static_cast<FirstStatement *>(context);
    if (first->armed && first->at < 0)
        first->at = first->watch->Now();
    return 0;
}

struct Click
{
    double toFirstMs = 0; // the longest gap from the click to the first statement
    double firstAtMs = 0; // when that statement began
    double wholeMs = 0;   // the longest gap of the whole click
    double totalMs = 0;   // the whole click
    double peak = 0;      // peak memory of the process as a multiple of the text
};

Click ClickExec(TfrmCorvanemain &window, const QString &text, GapWatch &watch,
                bench::PeakMemory &memory, FirstStatement &first)
{
    window.mmoSQLStatement[0]->SetText(text);
    window.LiteConnection1->ExecSQL(QStringLiteral("DROP TABLE IF EXISTS t"));
    QApplication::processEvents();
    memory.Start();
    first.at = -1;
    first.armed = true;
    watch.Start();
    window.btnExecSQL->click();
    const qint64 end = watch.Stop();
    first.armed = false;
    memory.Stop();
    QApplication::processEvents();
    Click c;
    const qint64 firstAt = first.at < 0 ? end : first.at;
    c.toFirstMs = watch.LongestGapMs(0, firstAt);
    c.firstAtMs = firstAt / 1e6;
    c.wholeMs = watch.LongestGapMs(0, end);
    c.totalMs = end / 1e6;
    c.peak = double(memory.Added()) / (double(text.size()) * 2);
    return c;
}

Headline RunText(const char *name, const char *what, TfrmCorvanemain &window, const QString &text,
                 int runs, GapWatch &watch, bench::PeakMemory &memory, FirstStatement &first)
{
    std::printf("%s: %.1f MB of text, %d runs\n", name, text.size() / 1e6, runs);
    std::printf("%6s %16s %14s %16s %10s %14s\n", "run", "gap to first ms", "first at ms",
                "longest gap ms", "total ms", "peak x text");
    Headline worst{what, 0, 0, "text"};
    for (int run = 1; run <= runs; ++run) {
        const Click c = ClickExec(window, text, watch, memory, first);
        worst.gapMs = std::max(worst.gapMs, c.toFirstMs);
        worst.peak = std::max(worst.peak, c.peak);
        std::printf("%6d %16.1f %14.1f %16.1f %10.1f %14.2f\n", run, c.toFirstMs, c.firstAtMs,
                    c.wholeMs, c.totalMs, c.peak);
        std::fflush(stdout);
    }
    std::printf("%6s %16.1f\n\n", "worst", worst.gapMs);
    return worst;
}

std::vector<Headline> RunTexts(const bench::Installation &installation, int runs, double dumpMb,
                               double selectMb)
{
    std::vector<Headline> headlines;
    bench::MainWindow main(installation, {installation.FilePath(QStringLiteral("texts.db3"))});
    TfrmCorvanemain &window = main.window;
    window.pgctrlSQL->setCurrentIndex(0);
    GapWatch watch(&window);
    bench::PeakMemory memory;
    FirstStatement first{&watch};
    sqlite3_trace_v2(window.LiteConnection1->Handle(), SQLITE_TRACE_STMT, &OnStatement, &first);
    if (dumpMb > 0)
        headlines.push_back(RunText("(1) dump", "dump, click to first statement", window,
                                    Dump(qsizetype(dumpMb * 1e6)), runs, watch, memory, first));
    if (selectMb > 0)
        headlines.push_back(RunText("(2) one statement", "one statement, click to first", window,
                                    LongSelect(qsizetype(selectMb * 1e6)), runs, watch, memory,
                                    first));
    sqlite3_trace_v2(window.LiteConnection1->Handle(), 0, nullptr, nullptr);
    window.mmoSQLStatement[0]->SetText(QString());
    return headlines;
}

// ---- Big pictures ----

struct Selection
{
    double gap = 0;       // seconds: the window's longest gap
    double handler = 0;   // seconds the move's own handler took
    double afterMove = 0; // seconds: the longest gap after the handler
    double shown = 0;     // seconds until the picture showed
    qint64 before = 0;    // resident bytes before the selection
    qint64 peak = 0;      // the most resident until the picture showed
    bool decoded = false;
};

// Selects the picture column of a row from within the event loop, as a
// user's click would, and serves events until the panel shows `size` and the
// picture scaled into its place (or finds no picture).
Selection Select(TfrmCorvanemain &window, GapWatch &watch, bench::PeakMemory &memory, int row,
                 const QString &size)
{
    Selection s;
    QApplication::processEvents();
    memory.Start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        const bool shown = !size.isEmpty() && window.lblPictureSize->text() == size &&
                           !window.Image1->pixmap().isNull();
        if (shown || window.lblFormat->text() == QLatin1String("No picture detected."))
            loop.quit();
    });
    qint64 moveEnded = 0;
    watch.Start();
    check.start(1);
    QTimer::singleShot(0, &window, [&] {
        const qint64 moveStarted = watch.Now();
        window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(row, 1));
        moveEnded = watch.Now();
        s.handler = (moveEnded - moveStarted) / 1e9;
    });
    loop.exec();
    const qint64 end = watch.Stop();
    memory.Stop();
    s.gap = watch.LongestGapMs(0, end) / 1e3;
    s.afterMove = watch.LongestGapMs(moveEnded, end) / 1e3;
    s.shown = end / 1e9;
    s.before = memory.Before();
    s.peak = memory.Peak();
    s.decoded = window.lblPictureSize->text() == size;
    return s;
}

Headline Print(const char *name, const char *what, qint64 fileBytes, const Selection &s,
               qint64 bitmap)
{
    std::printf("%s (%.1f MB stored)\n", name, fileBytes / MB);
    if (!s.decoded)
        std::printf("  THE PICTURE DID NOT SHOW\n");
    std::printf("  longest gap of the window   %8.3f s   (goal: at most 0.250 s)\n", s.gap);
    std::printf("    the move's own handler    %8.3f s\n", s.handler);
    std::printf("    longest gap after it      %8.3f s\n", s.afterMove);
    std::printf("  picture shown after         %8.3f s\n", s.shown);
    std::printf("  resident before %.0f MB, peak %.0f MB\n", s.before / MB, s.peak / MB);
    const double peak = double(s.peak - s.before) / double(bitmap);
    std::printf("  peak above before           %8.0f MB = %.2f x bitmap\n",
                (s.peak - s.before) / MB, peak);
    std::fflush(stdout);
    return {what, s.gap * 1e3, peak, s.decoded ? "bitmap" : "bitmap, NOT SHOWN"};
}

std::vector<Headline> RunPictures(const bench::Installation &installation, int width, int height,
                                  bool &failed)
{
    const qint64 bitmap = qint64(width) * height * 4;
    std::printf("making a %d x %d PNG and JPEG XR picture (bitmap %.0f MB) ...\n", width, height,
                bitmap / MB);
    std::fflush(stdout);
    QByteArray png = bench::MakeWithQt("PNG", width, height);
    QByteArray wdp = bench::MakeJpegXr(installation.Dir(), QStringLiteral("rgb"), width, height);
    failed = png.isEmpty() || wdp.isEmpty();
    if (png.isEmpty())
        std::fprintf(stderr, "the PNG picture could not be made\n");
    const qint64 pngBytes = png.size(), wdpBytes = wdp.size();
    // Row 0 has no picture; the pictures made follow it.
    std::vector<bench::PictureRow> rows = {{"none", nullptr}};
    for (const QByteArray *picture : {&png, &wdp})
        if (!picture->isEmpty())
            rows.push_back({"picture", picture});
    const QString path = installation.FilePath(QStringLiteral("pictures.db3"));
    if (rows.size() == 1 || !bench::StorePictures(path, rows)) {
        failed = true;
        return {};
    }
    png.clear();
    wdp.clear();

    std::vector<Headline> headlines;
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    bench::MainWindow main(installation, {path}, QSize(1280, 900));
    TfrmCorvanemain &window = main.window;
    bench::ShowPictures(window);
    GapWatch watch(&window);
    bench::PeakMemory memory;
    int row = 1;
    if (pngBytes > 0) {
        const Selection s = Select(window, watch, memory, row++, size);
        headlines.push_back(Print("PNG", "PNG selection, until shown", pngBytes, s, bitmap));
        failed = failed || !s.decoded;
        Select(window, watch, memory, 0, QString());
    }
    if (wdpBytes > 0) {
        const Selection s = Select(window, watch, memory, row, size);
        headlines.push_back(
            Print("JPEG XR", "JPEG XR selection, until shown", wdpBytes, s, bitmap));
        failed = failed || !s.decoded;
    }
    return headlines;
}

// "WIDTHxHEIGHT", or 0 for none.
bool ParsePictureSize(const QString &text, int &width, int &height)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    bool wide = true, high = true;
    width = parts.value(0).toInt(&wide);
    height = parts.size() == 2 ? parts[1].toInt(&high) : 0;
    return wide && high && (parts.size() == 2 || width == 0) && width >= 0 && height >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::HeadlessApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Clicks on Exec for each text."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption dumpOption(QStringLiteral("dump"), QStringLiteral("The dump's size."),
                                        QStringLiteral("MB"), QStringLiteral("20"));
    const QCommandLineOption statementOption(QStringLiteral("statement"),
                                             QStringLiteral("The single statement's size."),
                                             QStringLiteral("MB"), QStringLiteral("50"));
    const QCommandLineOption pictureOption(
        QStringLiteral("picture"), QStringLiteral("The pictures' size."),
        QStringLiteral("WIDTHxHEIGHT"), QStringLiteral("10000x8000"));
    parser.addOptions({runsOption, dumpOption, statementOption, pictureOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const double dumpMb = parser.value(dumpOption).toDouble();
    const double selectMb = parser.value(statementOption).toDouble();
    int width = 0, height = 0;
    if (!ParsePictureSize(parser.value(pictureOption), width, height)) {
        std::fprintf(stderr, "--picture takes WIDTHxHEIGHT, or 0\n");
        return 2;
    }

    bench::Installation installation;
    std::vector<Headline> headlines = RunTexts(installation, runs, dumpMb, selectMb);
    bool failed = false;
    if (width > 0 && height > 0) {
        const std::vector<Headline> pictures = RunPictures(installation, width, height, failed);
        headlines.insert(headlines.end(), pictures.begin(), pictures.end());
    }

    std::printf("\nthe window's longest gap (goal: at most 250 ms) and this process's peak;\n"
                "of a text, its worst run\n");
    for (const Headline &h : headlines)
        std::printf("  %-34s %9.1f ms %9.2f x %s\n", h.what, h.gapMs, h.peak, h.of);
    return failed ? 1 : 0;
}
