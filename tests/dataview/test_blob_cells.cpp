// Blob cells in the table view: what the grid shows of a blob of 90 bytes and
// of one of 90 MB, and that showing it, moving over it and measuring it copy
// none of it (a copy per painted cell froze the window for seconds).
#include "test_grid_support.h"
#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"

namespace {

class BlobCells : public GridWindow
{
protected:
    TfrmCorvanemain &startShowing(qint64 blobBytes)
    {
        DiscardForAFirstStart();
        const QByteArray sql =
            QStringLiteral("CREATE TABLE b(id INTEGER PRIMARY KEY, note TEXT, data BLOB);"
                           "INSERT INTO b VALUES (1, 'row 1', zeroblob(%1)),"
                           " (2, 'row 2', zeroblob(%1)), (3, 'row 3', NULL);")
                .arg(blobBytes)
                .toUtf8();
        TfrmCorvanemain &w = startWithLists(sql.constData());
        // The memo cells draw their leading text too.
        w.MainSettings.MemoDisplayLeading = true;
        OpenListedTable(w, "b");
        return w;
    }

    QString cell(int row, int column)
    {
        TDBGrid *grid = win().DBGrid1;
        return grid->model()->data(grid->model()->index(row, column)).toString();
    }
};

} // namespace

TEST_F(BlobCells, TheGridShowsABlobWithoutCopyingIt)
{
    for (const qint64 blobBytes : {qint64(90), qint64(90) << 20}) {
        SCOPED_TRACE(blobBytes);
        TfrmCorvanemain &w = startShowing(blobBytes);
        TDataSet *data = w.GridDataSet();
        ASSERT_EQ(data->RecordCount(), 3) << dialogs.texts().join("|").toStdString();
        const qint64 copiedBefore = data->BytesCopiedOut();

        goToCell(0, 0);
        w.DBGrid1->grab();
        key(Qt::Key_Down);
        w.DBGrid1->grab();
        EXPECT_EQ(data->FieldByName("data")->BlobSize(), blobBytes);
        key(Qt::Key_Down);
        w.DBGrid1->grab();
        EXPECT_EQ(data->RecNo(), 3);
        EXPECT_EQ(data->FieldByName("data")->BlobSize(), 0);

        const QStringList shown = {cell(0, 2), cell(1, 2), cell(2, 2), cell(0, 1)};
        EXPECT_EQ(shown, QStringList({"(BLOB)", "(BLOB)", "(blob)", "(MEMO)"}));
        EXPECT_EQ(data->BytesCopiedOut(), copiedBefore);
    }
}
