// "Open/Exec SQL" on a million rows, headless: the engine's bare step loop
// against the whole road of the button on the real main window (close the old
// result, open the query, bind the grid), the time the status bar shows, and
// the move to the last row. Run by hand: ./build/bench/exec_road_bench [rows]
#include "forms/TfrmCorvanemain.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

namespace {

const char *Select = "SELECT i, s, r, l, b FROM bench";

// No box may wait for a user here: each one is printed and answered with OK.
class PrintingDialogs : public DialogService
{
public:
    int MessageDlg(const QString &msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, int) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(msg));
        return mrOk;
    }
    void ShowMessage(const QString &msg) override { MessageDlg(msg, {}, {}, mbNone, 0); }
    void ShowException(const QString &msg) override { MessageDlg(msg, {}, {}, mbNone, 0); }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QString OpenFileName(const FileDialogOptions &) override { return QString(); }
    QString SaveFileName(const FileDialogOptions &) override { return QString(); }
    void Beep() override {}
};

void Build(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray sql =
        QStringLiteral(
            "PRAGMA journal_mode = DELETE; PRAGMA synchronous = OFF;"
            "CREATE TABLE bench(i INTEGER, s TEXT, r REAL, l TEXT, b BLOB);"
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
            " INSERT INTO bench SELECT x * 7919, printf('n%06d', x % 1000000), x / 3.0,"
            " printf('row %d of the benchmark table with some longer text %08x', x, x * 31),"
            " randomblob(16) FROM n;")
            .arg(rows)
            .toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "build failed: %s\n", error);
    sqlite3_close(db);
}

// The baseline: every row stepped, every column read, nothing kept.
double BareLoop(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *stmt = nullptr;
    QElapsedTimer clock;
    clock.start();
    sqlite3_prepare_v2(db, Select, -1, &stmt, nullptr);
    qint64 sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += sqlite3_column_int64(stmt, 0) + qint64(sqlite3_column_double(stmt, 2));
        const unsigned char *s = sqlite3_column_text(stmt, 1);
        const unsigned char *l = sqlite3_column_text(stmt, 3);
        sum += (s ? s[0] : 0) + (l ? l[0] : 0) + (sqlite3_column_blob(stmt, 4) ? 1 : 0);
        sum += sqlite3_column_bytes(stmt, 1) + sqlite3_column_bytes(stmt, 3) +
               sqlite3_column_bytes(stmt, 4);
    }
    sqlite3_finalize(stmt);
    const double seconds = clock.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    if (sum == 42)
        std::printf(" ");
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SQLite-Corvanedb"));
    const int rowsWanted = argc > 1 ? std::atoi(argv[1]) : 1000000;

    // A throw-away installation: program folder, current folder, user store.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    QDir::setCurrent(dir.path());
    qputenv("CORVANE_REGISTRY_PATH", dir.filePath(QStringLiteral("registry.reg")).toUtf8());
    const QString path = dir.filePath(QStringLiteral("bench.db3"));
    std::printf("building %d rows ...\n", rowsWanted);
    Build(path, rowsWanted);

    BareLoop(path); // warms the page cache
    double bare = 1e9;
    for (int run = 0; run < 3; ++run)
        bare = std::min(bare, BareLoop(path));

    PrintingDialogs dialogs;
    SetDialogs(&dialogs);
    TfrmCorvanemain window(dir.filePath(QStringLiteral("prog/SQLite-Corvanedb")), {path});
    window.show();
    QApplication::processEvents();
    window.pgctrlSQL->setCurrentIndex(0);
    window.mmoSQLStatement[0]->SetText(QString::fromLatin1(Select));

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
    std::printf("(d) table view open       %.3f s, ratio (d)/(a) %.2f\n", tableView, tableView / bare);
    std::printf("table view to last row    %.3f s, counter \"%s\"\n", tableToLast,
                qPrintable(window.lblRecord->text()));
    SetDialogs(nullptr);
    return 0;
}
