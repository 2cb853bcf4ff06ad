// The picture panel on a big JPEG XR picture, headless: the main window's
// peak memory while the panel decodes it, as a multiple of the bitmap (4 bytes
// a pixel), and how long the window's event loop stood still meanwhile. The
// decoder's child process counts for nothing here: only this process is
// measured. Needs JxrEncApp (Debian package libjxr-tools) to make the picture.
// Run by hand: ./build/bench/picture_memory_bench [rgb|grey|alpha] [width height]
#include "BigPictures.h"
#include "Headless.h"
#include "PictureTable.h"
#include "ProcessMemory.h"
#include "platform/db/DBGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

struct Move
{
    qint64 before = 0;  // resident bytes before the move
    qint64 peak = 0;    // the most resident until the picture showed
    double handler = 0; // seconds the move itself held the window
    double stall = 0;   // the longest the event loop then stood still
    double shown = 0;   // seconds until the picture showed
};

// Moves the grid from the picture column of one row to that of another, as a
// user's click would, then serves events until the panel shows the size.
Move MoveTo(TfrmCorvanemain &window, int row, const QString &size)
{
    Move move;
    QApplication::processEvents();
    bench::PeakMemory memory;
    memory.Start();

    QElapsedTimer clock;
    clock.start();
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(row, 1));
    move.handler = clock.nsecsElapsed() / 1e9;
    qint64 lastTurn = clock.nsecsElapsed();
    while (window.lblPictureSize->text() != size) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.nsecsElapsed();
        move.stall = std::max(move.stall, (now - lastTurn) / 1e9);
        lastTurn = now;
        if (window.lblFormat->text() == QLatin1String("No picture detected.")) {
            std::fprintf(stderr, "the picture did not decode\n");
            break;
        }
        QThread::usleep(200);
    }
    move.shown = clock.nsecsElapsed() / 1e9;
    memory.Stop();
    move.before = memory.Before();
    move.peak = memory.Peak();
    return move;
}

// The peak counts from the window without a picture, so that a move from
// one such picture to another shows what both cost together.
void Print(const char *what, const Move &m, qint64 withoutPicture, qint64 bitmap)
{
    const double mb = 1024.0 * 1024.0;
    std::printf("%s\n", what);
    std::printf("  resident before the move     %8.0f MB\n", m.before / mb);
    std::printf("  peak                         %8.0f MB\n", m.peak / mb);
    std::printf("  peak above no picture        %8.0f MB = %.2f x bitmap\n",
                (m.peak - withoutPicture) / mb, double(m.peak - withoutPicture) / double(bitmap));
    std::printf("  the move's handler took      %8.3f s\n", m.handler);
    std::printf("  longest stall after it       %8.3f s\n", m.stall);
    std::printf("  picture shown after          %8.3f s\n", m.shown);
}

} // namespace

int main(int argc, char **argv)
{
    bench::HeadlessApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("rgb");
    const int width = argc > 3 ? std::atoi(argv[2]) : 10000;
    const int height = argc > 3 ? std::atoi(argv[3]) : 8000;
    const qint64 bitmap = qint64(width) * height * 4;

    bench::Installation installation;
    std::printf("encoding a %d x %d %s JPEG XR picture ...\n", width, height, qPrintable(kind));
    QByteArray picture = bench::MakeJpegXr(installation.Dir(), kind, width, height);
    if (picture.isEmpty())
        return 1;
    std::printf("picture %.1f MB, bitmap %.0f MB\n", picture.size() / 1048576.0,
                bitmap / 1048576.0);

    // Two values of the same picture: the second has a byte more at its end.
    const QString path = installation.FilePath(QStringLiteral("bench.db3"));
    const QByteArray second = picture + QByteArray(1, '\0');
    if (!bench::StorePictures(path, {{"none", nullptr}, {"first", &picture}, {"second", &second}}))
        return 1;
    picture.clear();

    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    {
        bench::MainWindow main(installation, {path}, QSize(1280, 900));
        TfrmCorvanemain &window = main.window;
        bench::ShowPictures(window);

        const Move first = MoveTo(window, 1, size);
        const Move next = MoveTo(window, 2, size);
        Print("move to the picture's row:", first, first.before, bitmap);
        Print("move on to another row of such a picture:", next, first.before, bitmap);
    }
    return 0;
}
