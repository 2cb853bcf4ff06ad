// "Open/Exec SQL" on a million rows, headless: the engine's bare step loop
// against the whole road of the button on the real main window (close the old
// result, open the query, bind the grid), the time the status bar shows, and
// the move to the last row. Run by hand: ./build/bench/exec_road_bench [rows]
#include "BenchTable.h"
#include "Headless.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

int main(int argc, char **argv)
{
    bench::HeadlessApplication app(argc, argv);
    const int rowsWanted = argc > 1 ? std::atoi(argv[1]) : 1000000;

    bench::Installation installation;
    const QString path = installation.FilePath(QStringLiteral("bench.db3"));
    std::printf("building %d rows ...\n", rowsWanted);
    bench::Build(path, rowsWanted);

    bench::BareLoop(path); // warms the page cache
    double bare = 1e9;
    for (int run = 0; run < 3; ++run)
        bare = std::min(bare, bench::BareLoop(path));

    bench::MainWindow main(installation, {path});
    TfrmCorvanemain &window = main.window;
    window.pgctrlSQL->setCurrentIndex(0);
    window.mmoSQLStatement[0]->SetText(QString::fromLatin1(bench::Select));

    // Each click first closes the result of the one before, as a user's would.
    double road = 1e9;
    QString shown;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        window.btnExecSQL->click();
        QApplication::processEvents();
        if (clock.nsecsElapsed() / 1e9 < road) {
            road = clock.nsecsElapsed() / 1e9;
            shown = window.StatusBar1->PanelText(spQueryTime);
        }
    }

    QElapsedTimer clock;
    clock.start();
    if (auto *last = window.DBNavigator1->findChild<QToolButton *>(QStringLiteral("nbLast")))
        last->click();
    window.DBGrid1->viewport()->repaint();
    const double toLast = clock.nsecsElapsed() / 1e9;

    const int queryRows = window.LiteQuery1->RecordCount();

    // The table view of the same table: "SELECT * FROM" the table, editable.
    double tableView = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer tableClock;
        tableClock.start();
        window.OpenTableInGrid(QStringLiteral("bench"));
        QApplication::processEvents();
        tableView = std::min(tableView, tableClock.nsecsElapsed() / 1e9);
    }
    clock.restart();
    if (auto *last = window.DBNavigator1->findChild<QToolButton *>(QStringLiteral("nbLast")))
        last->click();
    window.DBGrid1->viewport()->repaint();
    const double tableToLast = clock.nsecsElapsed() / 1e9;

    std::printf("rows                      %d\n", queryRows);
    std::printf("(a) bare sqlite3_step     %.3f s\n", bare);
    std::printf("(c) Open/Exec SQL road    %.3f s (status bar: %s)\n", road, qPrintable(shown));
    std::printf("ratio (c)/(a)             %.2f\n", road / bare);
    std::printf("grid to last row          %.3f s\n", toLast);
    std::printf("(d) table view open       %.3f s, ratio (d)/(a) %.2f\n", tableView,
                tableView / bare);
    std::printf("table view to last row    %.3f s, counter \"%s\"\n", tableToLast,
                qPrintable(window.lblRecord->text()));
    return 0;
}
