// A field's value stays whole from the file to the user and back, and what a
// view asks of every cell is read where the value is held.
#include "DbFixture.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "support/SecondConnection.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The grid's text of a cell.
QString Cell(TDBGrid &grid, int row, int column)
{
    return grid.model()->data(grid.model()->index(row, column)).toString();
}

} // namespace

TEST_F(DbTest, AnEditCopiesNoneOfTheRowsOtherValuesAndTheRowKeepsThem)
{
    const qint64 blobBytes = 3 << 20;
    connection.ExecSQL(
        QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, note TEXT, data BLOB);"
                       "INSERT INTO t VALUES (1, 'a', zeroblob(%1)), (2, 'b', NULL);")
            .arg(blobBytes));
    // Two columns of no table: the row read back after the write keeps them.
    auto query = Query("SELECT id, note, data, length(data) AS n, note || '!' AS e FROM t");
    TField *note = query->FieldByName("note");
    TField *data = query->FieldByName("data");
    const qint64 before = query->BytesCopiedOut();

    query->Edit();
    EXPECT_EQ(data->BlobSize(), blobBytes);
    EXPECT_FALSE(data->IsNull());
    note->SetAsString("changed");
    EXPECT_EQ(note->DisplayText(), "(MEMO)");
    query->Post();
    EXPECT_EQ(data->BlobSize(), blobBytes);
    EXPECT_EQ(query->BytesCopiedOut(), before) << "no value of the row was copied";

    EXPECT_EQ(query->FieldByName("n")->AsLargeInt(), blobBytes);
    EXPECT_EQ(query->FieldByName("e")->AsString(), "a!");
    EXPECT_EQ(note->AsString(), "changed");
    SecondConnection file(folder.file("test.db3"));
    EXPECT_EQ(
        file.text("SELECT note || ':' || length(data) || ':' || (data = zeroblob(length(data)))"
                  " FROM t WHERE id = 1"),
        QStringLiteral("changed:%1:1").arg(blobBytes));

    // The values of a new row are those it was given, the others NULL.
    query->Append();
    note->SetAsString("new");
    EXPECT_TRUE(data->IsNull());
    EXPECT_EQ(data->BlobSize(), 0);
    query->Post();
    EXPECT_EQ(file.text("SELECT quote(note) || quote(data) FROM t WHERE id = 3"), "'new'NULL");
}

// "Memo convert": a TEXT column shows at most N characters, while its value,
// the cell editor and what is written back stay whole; a cell the user did not
// change is never written.
TEST_F(DbTest, ATextRuleCellShowsNCharactersButOpensAndPostsTheWholeText)
{
    connection.ExecSQL("CREATE TABLE m(id INTEGER PRIMARY KEY, body TEXT, w INTEGER);"
                       "CREATE TABLE writes(id INTEGER);"
                       "CREATE TRIGGER body_written AFTER UPDATE OF body ON m"
                       " BEGIN INSERT INTO writes VALUES (new.id); END;"
                       "INSERT INTO m VALUES (1, 'abcdefghij', 1), (2, 'klmnopqrst', 2);");
    TLiteQuery query;
    query.SetConnection(&connection);
    query.DataTypeMap.AddDBTypeRule(liteText, TFieldType::ftString, 4, true);
    query.SetSQLText("SELECT * FROM m");
    query.Open();
    TDataSource source;
    source.SetDataSet(&query);
    source.AutoEdit = true;
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.resize(500, 300);
    grid.show();
    SecondConnection file(folder.file("test.db3"));
    auto written = [&file] { return file.text("SELECT count(*) FROM writes"); };

    EXPECT_EQ(Cell(grid, 0, 1), "abcd");
    EXPECT_EQ(Cell(grid, 1, 1), "klmn");
    EXPECT_EQ(query.FieldByName("body")->AsString(), "abcdefghij");

    // Opened on the whole text; left as it was, nothing is written.
    const QModelIndex body = grid.model()->index(0, 1);
    grid.setCurrentIndex(body);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(body));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "abcdefghij");
    QTest::keyClick(editor, Qt::Key_Return);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(written(), "0");

    // Another cell of the row changed: that one is written, the text is not.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 2), "5", Qt::EditRole));
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(file.text("SELECT body || w FROM m WHERE id = 1"), "abcdefghij5");
    EXPECT_EQ(written(), "0");

    // An append to the opened text is posted whole.
    grid.setCurrentIndex(body);
    QTest::keyClick(&grid, Qt::Key_F2);
    editor = qobject_cast<QLineEdit *>(grid.indexWidget(body));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "!");
    QTest::keyClick(editor, Qt::Key_Return);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(file.text("SELECT body FROM m WHERE id = 1"), "abcdefghij!");
    EXPECT_EQ(file.text("SELECT body FROM m WHERE id = 2"), "klmnopqrst");
    EXPECT_EQ(written(), "1");
    EXPECT_EQ(Cell(grid, 0, 1), "abcd");
}
