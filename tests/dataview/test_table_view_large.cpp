#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>

#include <cstdio>

namespace {

constexpr int Rows = 1000000;

// Every row stepped and every column read by the engine alone, nothing kept:
// the time the table view's opening is measured against.
double BareReadSeconds(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT *, rowid FROM big", -1, &stmt, nullptr);
        qint64 sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                sum += sqlite3_column_bytes(stmt, c) + (sqlite3_column_text(stmt, c) ? 1 : 0);
        sqlite3_finalize(stmt);
        best = std::min(best, clock.nsecsElapsed() / 1e9);
        if (sum == 42)
            std::printf(" ");
    }
    sqlite3_close(db);
    return best;
}

} // namespace

using LargeTableView = MainWindowFixture;

TEST_F(LargeTableView, AMillionRowsOpenScrollToTheEndAndPreviewOnlyThePaintedMemos)
{
    TfrmCorvanemain &w = Start();
    w.resize(900, 600);
    w.LiteConnection1->ExecSQL(QStringLiteral(
        "CREATE TABLE big(id INTEGER, name TEXT, note TEXT);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
        " INSERT INTO big SELECT x, printf('name %07d', x),"
        " printf('memo line of row %d', x) || char(13, 10) || 'and its second line' FROM n;")
                                   .arg(Rows));
    w.MainSettings.MemoDisplayLeading = true;
    const double bare = BareReadSeconds(w.LiteConnection1->Database());

    QElapsedTimer clock;
    clock.start();
    OpenListedTable(w, "big");
    const double open = clock.nsecsElapsed() / 1e9;
    ASSERT_EQ(w.LiteTable1->RecordCount(), Rows);

    // The memo column is a memo for the grid: count what its hook is asked to draw.
    int previews = 0;
    w.DBGrid1->OnDrawDataCell = [&, hook = w.DBGrid1->OnDrawDataCell](
                                    QPainter &p, const QRect &r, TField *f) {
        if (f->FieldName() == QLatin1String("note"))
            ++previews;
        hook(p, r, f);
    };
    clock.restart();
    w.LiteTable1->Last();
    w.DBGrid1->viewport()->grab();
    const double scroll = clock.nsecsElapsed() / 1e9;
    const int visibleRows =
        w.DBGrid1->viewport()->height() / w.DBGrid1->verticalHeader()->defaultSectionSize() + 2;
    std::printf("bare read %.3f s, table view open %.3f s (ratio %.2f), to the end %.3f s,"
                " %d memo previews\n",
                bare, open, open / bare, scroll, previews);

    EXPECT_EQ(w.lblRecord->text(), "1000000/1000000");
    EXPECT_GT(previews, 0);
    EXPECT_LE(previews, visibleRows);
    EXPECT_LT(scroll, 0.5);
    // Generous against a shared machine; the benchmark's own target is 1.5.
    EXPECT_LT(open / bare, 3.0);
    w.DBGrid1->OnDrawDataCell = nullptr;
}
