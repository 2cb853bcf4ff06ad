/*
 * Checks which results over views and subqueries may write back to table s. The fixture builds s,
 * a second table s2, and views that either join two rows of s into one, combine tables, compute a
 * column from another row, or only rename s's columns, plus temporary counterparts. Each test
 * opens queries or a TLiteTable over them and, through a fresh second connection, checks that s in
 * the file changed only where expected. The tests that write set row 2 back to 'two' after each
 * query, so every pass starts from Untouched.
 */
#include "DbFixture.h"

#include "support/SecondConnection.h"

namespace {

// s holds three rows; pairs puts beside each row the value of the next one, so
// a row of pairs is made of two rows of s.
class ViewWriteBack : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The TEMP views live in this connection's temp schema, so only the fixture's connection
        // can query them; trenamed names main.s explicitly.
        connection.ExecSQL(
            "CREATE TABLE s(id INTEGER PRIMARY KEY, v VARCHAR(10));"
            "INSERT INTO s VALUES (1, 'one'), (2, 'two'), (3, 'three');"
            "CREATE TABLE s2(id INTEGER PRIMARY KEY, v VARCHAR(10));"
            "INSERT INTO s2 VALUES (7, 'seven');"
            "CREATE VIEW pairs AS SELECT s1.id AS id, s2.v AS nextv FROM s s1, s s2"
            " WHERE s2.id = s1.id + 1;"
            "CREATE VIEW \"Pair View\" AS SELECT a.id, b.v AS nextv FROM s a"
            " JOIN s b ON b.id = a.id + 1;"
            "CREATE VIEW ofpairs AS SELECT id, nextv FROM pairs;"
            "CREATE VIEW unioned AS SELECT id, v FROM s2 UNION ALL SELECT id, v FROM s;"
            "CREATE VIEW looking AS SELECT id, (SELECT v FROM s n WHERE n.id = s.id + 1) AS v"
            " FROM s;"
            "CREATE VIEW renamed AS SELECT v AS name, id AS key FROM s;"
            "CREATE VIEW ofrenamed(label, num) AS SELECT name, key FROM renamed;"
            "CREATE TEMP VIEW tpairs AS SELECT s1.id, s2.v FROM s s1, s s2"
            " WHERE s2.id = s1.id + 1;"
            "CREATE TEMP VIEW trenamed AS SELECT v AS w, id AS k FROM main.s;");
    }

    // The rows of s as the file holds them, read by another connection.
    QString fileRows()
    {
        // A new connection opened on each call sees only what has reached the file, so an edit
        // counts only once it has been written out.
        return SecondConnection(folder.file("test.db3"))
            .text("SELECT group_concat(id || ':' || v, ' ') FROM (SELECT * FROM s ORDER BY id)");
    }
};

// The rows of s exactly as SetUp inserts them.
const QString Untouched = QStringLiteral("1:one 2:two 3:three");

} // namespace

TEST_F(ViewWriteBack, AResultWhoseRowJoinsTwoRowsOfATableIsReadOnly)
{
    // pairs is named in several quoting styles, letter cases and schema prefixes, and behind a
    // nested view and a subquery, so every path that resolves the name must reach the same
    // read-only decision.
    const char *queries[] = {
        "SELECT * FROM pairs",
        "SELECT id, nextv FROM main.pairs",
        "SELECT * FROM \"pairs\"",
        "SELECT * FROM [PAIRS] p",
        "SELECT * FROM `main`.`Pairs`",
        "SELECT * FROM \"Pair View\"",
        "SELECT * FROM ofpairs",
        "SELECT * FROM unioned",
        "SELECT * FROM looking",
        "SELECT * FROM tpairs",
        "SELECT * FROM temp.tpairs",
        "SELECT * FROM (SELECT * FROM pairs)",
        "SELECT s1.id, s2.v FROM (s s1, s s2) WHERE s2.id = s1.id + 1",
        // The only key comes from another row, or a subquery's place is unknown.
        "SELECT (SELECT id FROM s n WHERE n.id = s.id + 1) AS id, v FROM s",
        "SELECT s.*, *, (SELECT v FROM s n WHERE n.id = s.id + 1) AS nextv FROM s",
    };
    for (const char *sql : queries) {
        ExpectReadOnlyResult(sql);
        // After each refused result the file is read again, to show nothing was written while it
        // was opened.
        EXPECT_EQ(fileRows(), Untouched) << sql;
    }

    // Opening the view by name as a table must be refused just the same, and Edit must raise the
    // read-only message.
    TLiteTable table;
    table.SetConnection(&connection);
    table.SetTableName("pairs");
    table.Open();
    EXPECT_FALSE(table.CanModify());
    EXPECT_EQ(ErrorOf([&] { table.Edit(); }), "Cannot modify a read-only dataset");
}

TEST_F(ViewWriteBack, ASubqueryAmongTheColumnsIsComputedAndTheRowsOwnColumnsStayEditable)
{
    // nextv names s.v of the next row as its origin; count(*) names nothing.
    const std::pair<const char *, const char *> queries[] = {
        {"SELECT id, (SELECT v FROM s n WHERE n.id = s.id + 1) AS nextv, v FROM s"
         " WHERE id = 2", "nextv"},
        {"SELECT (SELECT v FROM s n WHERE n.id = s.id + 1) AS nextv, * FROM s WHERE id = 2",
         "nextv"},
        {"SELECT *, (SELECT count(*) FROM s2) AS n, EXISTS (SELECT 1 FROM s2) AS e FROM s"
         " WHERE id = 2", "n"},
    };
    for (const auto &[sql, computed] : queries) {
        SCOPED_TRACE(sql);
        auto query = Query(sql);
        ASSERT_EQ(query->RecordCount(), 1);
        ASSERT_TRUE(query->CanModify());
        // The subquery's column takes no edits, while the row's own v stays writable in the same
        // result.
        EXPECT_TRUE(query->FieldByName(computed)->ReadOnly());
        EXPECT_FALSE(query->FieldByName("v")->ReadOnly());
        query->Edit();
        query->FieldByName("v")->SetAsString("NEW");
        query->Post();
        EXPECT_EQ(fileRows(), "1:one 2:NEW 3:three");
        // Sets row 2 back so the next query checks against the original rows.
        connection.ExecSQL("UPDATE s SET v = 'two' WHERE id = 2");
    }
}

// Each of these results shows a single row of s, reached through renaming views, views of views,
// temp views or a subquery, so an edit under the new column name must land in s.v of that row.
TEST_F(ViewWriteBack, AViewOverOneTableWritesIntoTheRowItShows)
{
    // Each shows the row of s whose id is 2 with v under another name.
    const std::pair<const char *, const char *> queries[] = {
        {"SELECT * FROM renamed WHERE key = 2", "name"},
        {"SELECT key, name FROM main.\"renamed\" WHERE key = 2", "name"},
        {"SELECT * FROM ofrenamed WHERE num = 2", "label"},
        {"SELECT * FROM trenamed WHERE k = 2", "w"},
        {"SELECT * FROM temp.trenamed WHERE k = 2", "w"},
        {"SELECT * FROM (SELECT id, v FROM s) WHERE id = 2", "v"},
    };
    for (const auto &[sql, column] : queries) {
        auto query = Query(sql);
        ASSERT_EQ(query->RecordCount(), 1) << sql;
        ASSERT_TRUE(query->CanModify()) << sql;
        query->Edit();
        query->FieldByName(column)->SetAsString("NEW");
        query->Post();
        EXPECT_EQ(fileRows(), "1:one 2:NEW 3:three") << sql;
        EXPECT_EQ(query->FieldByName(column)->AsString(), "NEW") << sql;
        connection.ExecSQL("UPDATE s SET v = 'two' WHERE id = 2");
    }

    TLiteTable table;
    table.SetConnection(&connection);
    table.SetTableName("renamed");
    table.Open();
    ASSERT_TRUE(table.CanModify());
    // The view keeps the order of s, so its last row is the one with id 3, and the file is
    // expected to show 3:NEW.
    table.Last();
    table.Edit();
    table.FieldByName("name")->SetAsString("NEW");
    table.Post();
    EXPECT_EQ(fileRows(), "1:one 2:two 3:NEW");
}
