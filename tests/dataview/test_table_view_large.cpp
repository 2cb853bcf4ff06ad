#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"

#include <QHeaderView>
#include <QLabel>

namespace {

// Large enough that touching every row or drawing every memo would show;
// the timings live in bench/exec_road_bench.
constexpr int Rows = 200000;

} // namespace

using LargeTableView = MainWindowFixture;

TEST_F(LargeTableView, ALargeTableScrollsToTheEndAndPreviewsOnlyThePaintedMemos)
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

    OpenListedTable(w, "big");
    ASSERT_EQ(w.LiteTable1->RecordCount(), Rows);

    // The memo column is a memo for the grid: count what its hook is asked to draw.
    int previews = 0;
    w.DBGrid1->OnDrawDataCell = [&, hook = w.DBGrid1->OnDrawDataCell](
                                    QPainter &p, const QRect &r, TField *f) {
        if (f->FieldName() == QLatin1String("note"))
            ++previews;
        hook(p, r, f);
    };
    w.LiteTable1->Last();
    w.DBGrid1->viewport()->grab();
    const int visibleRows =
        w.DBGrid1->viewport()->height() / w.DBGrid1->verticalHeader()->defaultSectionSize() + 2;

    EXPECT_EQ(w.lblRecord->text(), QStringLiteral("%1/%1").arg(Rows));
    EXPECT_GT(previews, 0);
    EXPECT_LE(previews, visibleRows);
    w.DBGrid1->OnDrawDataCell = nullptr;
}
