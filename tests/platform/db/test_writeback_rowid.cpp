#include "DbFixture.h"

#include "support/SecondConnection.h"

namespace {

const QString CannotUpdate =
    QStringLiteral("Row cannot be located for updating. The row may have been changed or deleted.");
const QString CannotDelete =
    QStringLiteral("Row cannot be located for deleting. The row may have been changed or deleted.");

// Four rows that differ only in w: where the row is found by a bare rowid,
// VACUUM or a new row can put another row of equal v under the rowid read.
const char *const Bare = "CREATE TABLE r(v VARCHAR(10), w INTEGER);"
                         "INSERT INTO r VALUES ('same', 1), ('same', 2), ('same', 3), ('same', 4);";
const char *const IntegerKey =
    "CREATE TABLE r(id INTEGER PRIMARY KEY, v VARCHAR(10), w INTEGER);"
    "INSERT INTO r VALUES (1, 'same', 1), (2, 'same', 2), (3, 'same', 3), (4, 'same', 4);";
const char *const TextKey =
    "CREATE TABLE r(k TEXT PRIMARY KEY, v VARCHAR(10), w INTEGER);"
    "INSERT INTO r VALUES ('a', 'same', 1), ('b', 'same', 2), ('c', 'same', 3), ('d', 'same', 4);";
const char *const WithoutRowid =
    "CREATE TABLE r(k TEXT PRIMARY KEY, v VARCHAR(10), w INTEGER) WITHOUT ROWID;"
    "INSERT INTO r VALUES ('a', 'same', 1), ('b', 'same', 2), ('c', 'same', 3), ('d', 'same', 4);";

// How the user sees the table: the table view, or a live result that shows
// the rowid (a bare table's only way to be edited as a result).
enum class Shown { TableView, LiveResult };

struct OtherProcess
{
    const char *name;
    const char *table;
    const char *liveSql;
    const char *change; // what the other process does after the rows were read
    int w;              // the user edits v of the row that showed this w
    bool posts;
    const char *file; // v || w of every row in the order of w, afterwards
};

const OtherProcess Cases[] = {
    {"bare rowid renumbered by VACUUM", Bare, "SELECT rowid, v, w FROM r",
     "DELETE FROM r WHERE w = 1; VACUUM;", 3, false, "same2 same3 same4"},
    {"bare rowid reused by a row of equal value", Bare, "SELECT rowid, v, w FROM r",
     "DELETE FROM r WHERE w = 4; INSERT INTO r VALUES ('same', 99);", 4, false,
     "same1 same2 same3 same99"},
    {"bare rowid, another column changed", Bare, "SELECT rowid, v, w FROM r",
     "UPDATE r SET w = 33 WHERE w = 3", 3, false, "same1 same2 same4 same33"},
    // The new row equals the one read in every column the rows were read with.
    {"bare rowid reused after a column was added", Bare, "SELECT rowid, v, w FROM r",
     "ALTER TABLE r ADD COLUMN x; DELETE FROM r WHERE w = 4;"
     " INSERT INTO r VALUES ('same', 4, 'theirs');",
     4, false, "same1 same2 same3 same4"},
    {"bare rowid, nothing changed", Bare, "SELECT rowid, v, w FROM r", "", 3, true,
     "same1 same2 mine3 same4"},
    // A key declared by the table is the row's own identity.
    {"INTEGER PRIMARY KEY, another column changed", IntegerKey, "SELECT * FROM r",
     "UPDATE r SET w = 33 WHERE w = 3", 3, true, "same1 same2 same4 mine33"},
    {"PRIMARY KEY, another column changed", TextKey, "SELECT * FROM r",
     "UPDATE r SET w = 33 WHERE w = 3", 3, true, "same1 same2 same4 mine33"},
    {"PRIMARY KEY after VACUUM", TextKey, "SELECT * FROM r", "DELETE FROM r WHERE w = 1; VACUUM;",
     3, true, "same2 mine3 same4"},
    {"WITHOUT ROWID, another column changed", WithoutRowid, "SELECT * FROM r",
     "UPDATE r SET w = 33 WHERE w = 3", 3, true, "same1 same2 same4 mine33"},
};

class BareRowid : public DbTest
{
protected:
    SecondConnection other{folder.file("test.db3")};

    std::unique_ptr<TLiteDataSet> Show(Shown shown, const OtherProcess &c)
    {
        if (shown == Shown::LiveResult)
            return Query(c.liveSql);
        return TableView("r");
    }

    QString fileRows()
    {
        return other.text("SELECT group_concat(v || w, ' ') FROM (SELECT v, w FROM r ORDER BY w)");
    }
};

} // namespace

TEST_F(BareRowid, AWriteFindsARowByItsBareRowidOnlyWhereEveryColumnIsAsRead)
{
    for (const Shown shown : {Shown::TableView, Shown::LiveResult}) {
        for (const OtherProcess &c : Cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (shown == Shown::TableView ? ", table view" : ", live result"));
            connection.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS r;") + c.table);
            auto dataSet = Show(shown, c);
            ASSERT_TRUE(dataSet->CanModify());
            dataSet->SetRecNo(c.w);
            ASSERT_EQ(dataSet->FieldByName("w")->AsLargeInt(), c.w);
            ASSERT_TRUE(other.exec(c.change));

            dataSet->Edit();
            dataSet->FieldByName("v")->SetAsString("mine");
            EXPECT_EQ(ErrorOf([&] { dataSet->Post(); }), c.posts ? "" : CannotUpdate);

            EXPECT_EQ(fileRows(), c.file);
            EXPECT_EQ(dataSet->State(), c.posts ? TDataSetState::dsBrowse : TDataSetState::dsEdit);
            EXPECT_EQ(dataSet->FieldByName("v")->AsString(), "mine");
            dataSet->Cancel();
            // What an update may not reach, a delete may not either.
            if (!c.posts) {
                EXPECT_EQ(ErrorOf([&] { dataSet->Delete(); }), CannotDelete);
                EXPECT_EQ(fileRows(), c.file);
            }
            EXPECT_FALSE(connection.InTransaction());
        }
    }
}

namespace {

// Which results of a table are written back, by what they show of it.
struct Shows
{
    const char *sql;
    bool editable;
    const char *edited = "v"; // the column an edit writes
};

const Shows ResultsOfTables[] = {
    // Without a declared key the rowid is no identity of its own: the row
    // read is known again only by all of its columns.
    {"SELECT rowid, v FROM r", false},
    {"SELECT rowid, v, w FROM r", false},
    {"SELECT rowid, v, w + 0 AS w, h FROM r", false},
    {"SELECT rowid, v, w, h FROM r", true},
    {"SELECT h, rowid, * FROM r", true},
    {"SELECT OID, V, W, H FROM r WHERE w > 1", true},
    {"SELECT * FROM whole", true},
    {"SELECT * FROM part", false},
    // A generated column follows from the others.
    {"SELECT rowid, a, b FROM g", true, "a"},
    {"SELECT rowid, a, c FROM g", false, "a"},
    // A declared key keeps its rule, also where other columns are left out;
    // the rowid of its table is bare where the key is not shown.
    {"SELECT k, v FROM tk", true},
    {"SELECT rowid, v FROM tk", false},
    {"SELECT rowid, k, v, w FROM tk", true},
    {"SELECT id, v FROM ik", true},
    {"SELECT rowid, v FROM ik", true},
};

} // namespace

TEST_F(DbTest, ARowidWithoutADeclaredKeyServesOnlyAResultThatShowsEveryColumn)
{
    connection.ExecSQL("CREATE TABLE r(v VARCHAR(10), w INTEGER, h VARCHAR(10));"
                       "INSERT INTO r VALUES ('same', 1, 'h1'), ('same', 2, 'h2');"
                       "CREATE VIEW whole AS SELECT rowid AS id, v, w, h FROM r;"
                       "CREATE VIEW part AS SELECT rowid AS id, v FROM r;"
                       "CREATE TABLE g(a TEXT, b TEXT, c TEXT GENERATED ALWAYS AS (a || b));"
                       "INSERT INTO g(a, b) VALUES ('a', 'b');"
                       "CREATE TABLE tk(k TEXT PRIMARY KEY, v VARCHAR(10), w INTEGER);"
                       "INSERT INTO tk VALUES ('a', 'same', 1), ('b', 'same', 2);"
                       "CREATE TABLE ik(id INTEGER PRIMARY KEY, v VARCHAR(10), w INTEGER);"
                       "INSERT INTO ik VALUES (1, 'same', 1), (2, 'same', 2);");
    for (const Shows &c : ResultsOfTables) {
        if (!c.editable) {
            ExpectReadOnlyResult(c.sql);
            continue;
        }
        SCOPED_TRACE(c.sql);
        auto query = Query(c.sql);
        ASSERT_TRUE(query->CanModify());
        query->Edit();
        query->FieldByName(c.edited)->SetAsString("x");
        EXPECT_EQ(ErrorOf([&] { query->Post(); }), "");
        EXPECT_EQ(query->FieldByName(c.edited)->AsString(), "x");
    }
}
