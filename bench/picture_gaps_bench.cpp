// The picture panel on an 80 MP PNG and an 80 MP JPEG XR picture, headless:
// for the selection of each picture's row, the window's longest gap (the
// longest time in which neither a 1 ms timer nor an event posted to the
// window was served, from the selection until the picture shows), also split
// into the move's own handler and the longest gap after it, and the
// main window's peak memory as a multiple of the bitmap (4 bytes a pixel).
// The goal is a gap of at most 250 ms. The JPEG XR decoder's child counts for
// nothing in the memory: only this process is measured. Needs JxrEncApp
// (Debian package libjxr-tools) to make the JPEG XR picture.
// Run by hand: ./build/bench/picture_gaps_bench [width height]
#include "BigPictures.h"
#include "PrintingDialogs.h"
#include "forms/TfrmCorvanemain.h"
#include "platform/db/DBGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sqlite3.h>

namespace {

// The table pics: no picture, then one row for each picture.
bool Store(const QString &path, const QList<QByteArray> &pictures)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    bool done = sqlite3_exec(db,
                             "CREATE TABLE pics(name TEXT, pic BLOB);"
                             "INSERT INTO pics VALUES ('none', NULL);",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const QByteArray &picture : pictures) {
        sqlite3_stmt *insert = nullptr;
        done = done && sqlite3_prepare_v2(db, "INSERT INTO pics VALUES ('picture', ?)", -1, &insert,
                                          nullptr) == SQLITE_OK;
        if (!done)
            break;
        sqlite3_bind_blob64(insert, 1, picture.constData(), sqlite3_uint64(picture.size()),
                            SQLITE_STATIC);
        done = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
    return done;
}

// Notes each time the window serves a 1 ms timer or an event posted to it
// (posted again as soon as it is served), and keeps the longest time between
// two such services of either kind: over the whole selection, and from the
// end of the move's own handler on (what the picture's decode and display
// cost the window, without the handler's copy of the value out of the rows).
class GapWatch : public QObject
{
public:
    explicit GapWatch(QObject *window) : m_window(window)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { Served(m_lastTimer); });
        m_window->installEventFilter(this);
    }
    ~GapWatch() override { m_window->removeEventFilter(this); }

    void Start()
    {
        m_clock.start();
        m_lastTimer = m_lastPosted = 0;
        m_longest = m_longestAfterMove = 0;
        m_moveEnded = -1;
        m_running = true;
        m_timer.start();
        QCoreApplication::postEvent(m_window, new QEvent(Beat));
    }
    // The move's handler has returned.
    void MoveEnded() { m_moveEnded = m_clock.nsecsElapsed(); }
    // Ends the watch; the time since the last service counts as a gap.
    void Stop()
    {
        Served(m_lastTimer);
        Served(m_lastPosted);
        m_running = false;
        m_timer.stop();
    }
    double Longest() const { return m_longest / 1e9; }
    double LongestAfterMove() const { return m_longestAfterMove / 1e9; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != Beat)
            return false;
        if (m_running) {
            Served(m_lastPosted);
            QCoreApplication::postEvent(m_window, new QEvent(Beat));
        }
        return true;
    }

private:
    void Served(qint64 &last)
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - last);
        if (m_moveEnded >= 0)
            m_longestAfterMove = std::max(m_longestAfterMove, now - std::max(last, m_moveEnded));
        last = now;
    }

    static inline const QEvent::Type Beat = QEvent::Type(QEvent::registerEventType());
    QObject *m_window;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTimer = 0;
    qint64 m_lastPosted = 0;
    qint64 m_longest = 0;
    qint64 m_longestAfterMove = 0;
    qint64 m_moveEnded = -1;
    bool m_running = false;
};

struct Selection
{
    double gap = 0;       // seconds: the window's longest gap
    double handler = 0;   // seconds the move's own handler took
    double afterMove = 0; // seconds: the longest gap after the handler
    double shown = 0;     // seconds until the picture showed
    qint64 before = 0; // resident bytes before the selection
    qint64 peak = 0;   // the most resident until the picture showed
    bool decoded = false;
};

// Selects the picture column of a row from within the event loop, as a
// user's click would, and serves events until the panel shows `size` and the
// picture scaled into its place (or finds no picture).
Selection Select(TfrmCorvanemain &window, GapWatch &watch, int row, const QString &size)
{
    Selection s;
    QApplication::processEvents();
    s.before = bench::StatusBytes("VmRSS");
    bench::ResetPeak();
    QEventLoop loop;
    QTimer check;
    // VmHWM follows the resident size only now and then (on an unmap, say):
    // the resident size is read as well, every few milliseconds.
    int turn = 0;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (++turn % 8 == 0)
            s.peak = std::max(s.peak, bench::StatusBytes("VmRSS"));
        const bool shown = !size.isEmpty() && window.lblPictureSize->text() == size &&
                           !window.Image1->pixmap().isNull();
        if (shown || window.lblFormat->text() == QLatin1String("No picture detected."))
            loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    watch.Start();
    check.start(1);
    QTimer::singleShot(0, &window, [&] {
        QElapsedTimer handler;
        handler.start();
        window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(row, 1));
        s.handler = handler.nsecsElapsed() / 1e9;
        watch.MoveEnded();
    });
    loop.exec();
    watch.Stop();
    s.gap = watch.Longest();
    s.afterMove = watch.LongestAfterMove();
    s.shown = clock.nsecsElapsed() / 1e9;
    s.peak = std::max({s.peak, bench::StatusBytes("VmHWM"), bench::StatusBytes("VmRSS")});
    s.decoded = window.lblPictureSize->text() == size;
    return s;
}

void Print(const char *what, qint64 fileBytes, const Selection &s, qint64 bitmap)
{
    const double mb = 1024.0 * 1024.0;
    std::printf("%s (%.1f MB stored)\n", what, fileBytes / mb);
    if (!s.decoded)
        std::printf("  THE PICTURE DID NOT SHOW\n");
    std::printf("  longest gap of the window   %8.3f s   (goal: at most 0.250 s)\n", s.gap);
    std::printf("    the move's own handler    %8.3f s\n", s.handler);
    std::printf("    longest gap after it      %8.3f s\n", s.afterMove);
    std::printf("  picture shown after         %8.3f s\n", s.shown);
    std::printf("  resident before %.0f MB, peak %.0f MB\n", s.before / mb, s.peak / mb);
    std::printf("  peak above before           %8.0f MB = %.2f x bitmap\n",
                (s.peak - s.before) / mb, double(s.peak - s.before) / double(bitmap));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SQLite-Corvanedb"));
    const int width = argc > 2 ? std::atoi(argv[1]) : 10000;
    const int height = argc > 2 ? std::atoi(argv[2]) : 8000;
    const qint64 bitmap = qint64(width) * height * 4;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    QDir::setCurrent(dir.path());
    qputenv("CORVANE_REGISTRY_PATH", dir.filePath(QStringLiteral("registry.reg")).toUtf8());
    std::printf("making a %d x %d PNG and JPEG XR picture (bitmap %.0f MB) ...\n", width, height,
                bitmap / 1048576.0);
    std::fflush(stdout);
    QByteArray png = bench::MakeWithQt("PNG", width, height);
    QByteArray wdp = bench::MakeJpegXr(dir, QStringLiteral("rgb"), width, height);
    if (png.isEmpty() || wdp.isEmpty())
        return 1;
    const qint64 pngBytes = png.size(), wdpBytes = wdp.size();
    const QString path = dir.filePath(QStringLiteral("bench.db3"));
    if (!Store(path, {png, wdp}))
        return 1;
    png.clear();
    wdp.clear();

    bench::PrintingDialogs dialogs;
    SetDialogs(&dialogs);
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    {
        TfrmCorvanemain window(dir.filePath(QStringLiteral("prog/SQLite-Corvanedb")), {path});
        window.show();
        window.resize(1280, 900);
        QApplication::processEvents();
        window.OpenTableInGrid(QStringLiteral("pics"));
        window.pnlPicturePanel->show();
        window.Splitter4->show();
        window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(0, 1));
        QApplication::processEvents();
        GapWatch watch(&window);

        const Selection first = Select(window, watch, 1, size);
        Select(window, watch, 0, QString());
        const Selection second = Select(window, watch, 2, size);
        Print("PNG", pngBytes, first, bitmap);
        Print("JPEG XR", wdpBytes, second, bitmap);
    }
    SetDialogs(nullptr);
    return 0;
}
