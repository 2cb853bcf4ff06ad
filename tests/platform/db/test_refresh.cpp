// A refresh that fails leaves the dataset as it was; one that reads to its end
// takes the rows and columns that the table has now, also when another
// connection changed the table since this one last looked.
#include "DbFixture.h"

#include "platform/core/Exception.h"

#include <functional>

namespace {

// Another program's connection to the same file: what it changes, this
// connection's prepared schema does not know yet.
class OtherConnection
{
public:
    explicit OtherConnection(const QString &path)
    {
        m_connection.SetDatabase(path);
        m_connection.Open();
    }
    void Exec(const QString &sql) { m_connection.ExecSQL(sql); }

private:
    TLiteConnection m_connection;
};

struct RefreshFailure
{
    const char *name;
    bool tableView;     // TLiteTable on t, else a query of t
    const char *change; // what the other connection does
    const char *message;
};

void PrintTo(const RefreshFailure &c, std::ostream *os)
{
    *os << c.name;
}

class FailedRefresh : public DbTest, public ::testing::WithParamInterface<RefreshFailure>
{
};

} // namespace

TEST_P(FailedRefresh, LeavesRowsCursorAndFieldsAsTheyWere)
{
    const RefreshFailure &c = GetParam();
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                       "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c');");
    std::unique_ptr<TLiteDataSet> dataSet;
    if (c.tableView) {
        auto table = std::make_unique<TLiteTable>();
        table->SetTableName("t");
        dataSet = std::move(table);
    } else {
        auto query = std::make_unique<TLiteQuery>();
        query->SetSQLText("SELECT id, name FROM t ORDER BY id");
        dataSet = std::move(query);
    }
    dataSet->SetConnection(&connection);
    dataSet->Open();
    dataSet->SetRecNo(2);
    TField *const name = dataSet->FieldByName("name");
    ASSERT_TRUE(dataSet->CanModify());
    int viewSignals = 0;
    for (auto signal : {&TDataSet::layoutChanged, &TDataSet::cursorMoved})
        QObject::connect(dataSet.get(), signal, [&viewSignals] { ++viewSignals; });

    OtherConnection(folder.file("test.db3")).Exec(c.change);
    EXPECT_EQ(ErrorOf([&] { dataSet->Refresh(); }), c.message);

    EXPECT_TRUE(dataSet->Active());
    EXPECT_EQ(dataSet->RecordCount(), 3);
    EXPECT_EQ(dataSet->RecNo(), 2);
    ASSERT_EQ(dataSet->FieldCount(), 2);
    EXPECT_EQ(dataSet->Field(1), name);
    EXPECT_EQ(name->AsString(), "b");
    dataSet->Last();
    EXPECT_EQ(name->AsString(), "c");
    EXPECT_EQ(viewSignals, 1); // Last() alone
    EXPECT_TRUE(dataSet->CanModify());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRefresh,
    ::testing::Values(
        RefreshFailure{"QueryOfADroppedTable", false, "DROP TABLE t", "no such table: t"},
        RefreshFailure{"QueryOfARenamedColumn", false, "ALTER TABLE t RENAME COLUMN name TO label",
                       "no such column: name"},
        RefreshFailure{"TableViewOfADroppedTable", true, "DROP TABLE t", "no such table: t"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DbTest, ARefreshTakesTheColumnsThatAnotherConnectionAddedAndKeepsTheRowidApart)
{
    // No primary key: the table view reads the rowid as a hidden last column
    // and writes back by it. A column that another connection added must not
    // take the rowid's place.
    connection.ExecSQL("CREATE TABLE t(name TEXT);"
                       "INSERT INTO t VALUES ('a'), ('b'), ('c');");
    TLiteTable table;
    table.SetConnection(&connection);
    table.SetTableName("t");
    table.Open();
    OtherConnection(folder.file("test.db3")).Exec("ALTER TABLE t ADD COLUMN n INTEGER DEFAULT 1");

    table.Refresh();
    ASSERT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.Field(1)->FieldName(), "n");
    table.Last();
    table.Edit();
    table.FieldByName("name")->SetAsString("C");
    table.Post();
    EXPECT_EQ(Scalar("SELECT group_concat(name, ',') FROM (SELECT name FROM t ORDER BY rowid)")
                  .toString(),
              "a,b,C");
}
