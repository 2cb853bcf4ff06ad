/*
 * Checks when a result set may be written back, and what writing back does to the file.
 * IsSingleTableSelect is first tried on SQL text alone, then with a column count and a vector that
 * receives the positions of computed result columns, then with KnownViews as the lookup that hands
 * it view definitions. The DbTest cases open queries and table views on the fixture's connection,
 * change rows through fields, Post or Delete, and read the file back with Scalar. Many also pin
 * the error text, the dataset state after a failed write and that no transaction is left open, and
 * the last case fixes the order of steps inside Refresh.
 */
#include "DbFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/WriteBack.h"

TEST(WriteBack, SingleTableSelects)
{
    const std::pair<const char *, bool> cases[] = {
        {"SELECT * FROM t", true},
        {"select id, name from t where id > 3 order by name limit 5", true},
        {"SELECT * FROM t WHERE id IN (SELECT id FROM u)", true},
        {"SELECT 'a, b' AS x, \"c,d\" FROM t WHERE note = 'UNION JOIN'", true},
        {"SELECT * FROM t -- , u UNION\n", true},
        {"SELECT * FROM t /* JOIN */ WHERE x", true},
        {"SELECT max(a, b) FROM t", true},
        {"SELECT DISTINCT name FROM t", false},
        {"SELECT id FROM t UNION SELECT id FROM u", false},
        {"SELECT id FROM t union all SELECT id FROM t", false},
        {"SELECT id FROM t INTERSECT SELECT id FROM u", false},
        {"SELECT id FROM t EXCEPT SELECT id FROM u", false},
        {"SELECT name, count(*) FROM t GROUP BY name", false},
        {"SELECT t.* FROM t JOIN u ON u.id = t.id", false},
        {"SELECT t.* FROM t, u WHERE u.id = t.id", false},
        {"SELECT a.x, b.y FROM t a, t b", false},
        {"SELECT * FROM (SELECT id FROM t, u)", false},
        // Two rows of one table side by side in a bracketed list or through a
        // subquery in the column list: the engine names one table for both.
        {"SELECT a.x, b.y FROM (t a, t b) WHERE b.id = a.id + 1", false},
        {"SELECT * FROM ((t a, t b))", false},
        {"SELECT id, (SELECT y FROM t n WHERE n.id = t.id + 1) AS y FROM t", false},
        {"SELECT id, max((SELECT 1)) FROM t", false},
        {"SELECT * FROM (SELECT id, y FROM t) WHERE id > 1", true},
        {"SELECT * FROM ((t))", true},
        {"SELECT * FROM ((((((((t))))))))", true},
        {"SELECT * FROM ((((((((t)))), u))))", false},
        {"SELECT id, y FROM t WHERE y = (SELECT max(y) FROM t)", true},
        // Words in other letters than ASCII are no keywords, numbers and
        // operators no names, and a bracket left open closes nothing.
        {"SELECT \u00e9t\u00e9 FROM t WHERE x = 1.5e3 + -2", true},
        {"SELECT a FROM t WHERE b IN (1, 2, (3 * 4)", true},
        {"SELECT a FROM t WHERE b = ')' OR c = \"(\"", true},
        {"WITH c AS (SELECT * FROM t) SELECT * FROM c", false},
        {"VALUES (1), (2)", false},
        {"INSERT INTO t VALUES (1) RETURNING *", false},
        {"PRAGMA table_info(t)", false},
    };
    // The statement is streamed into the failure message so that a failing case names itself.
    for (const auto &[sql, single] : cases)
        EXPECT_EQ(IsSingleTableSelect(sql), single) << sql;
}

// Given the result's column count and a vector, a subquery among the result columns no longer
// rules the query out; its zero-based column position is reported instead. A lone star takes the
// columns the other items leave. In the fourth case, 4 columns less one subquery leave three for
// the star, so the subquery sits at 3.
TEST(WriteBack, SubqueriesAmongTheResultColumnsAreReadAsComputedWhereTheirPlaceIsKnown)
{
    const struct
    {
        const char *sql;
        // In the fifth case, 5 columns less the two subquery items leave t.* three columns, so the
        // EXISTS lands at 4.
        int columnCount;
        bool single;
        std::vector<int> computed;
    } cases[] = {
        {"SELECT id, y FROM t", 2, true, {}},
        {"SELECT id, (SELECT y FROM t n WHERE n.id = t.id + 1) AS y FROM t", 2, true, {1}},
        {"SELECT (SELECT 1), id, max((SELECT 2), 3) FROM t", 3, true, {0, 2}},
        {"SELECT *, (SELECT count(*) FROM u) FROM t", 4, true, {3}},
        {"SELECT (SELECT 1) AS a, t.*, EXISTS (SELECT 1 FROM u) FROM t", 5, true, {0, 4}},
        {"SELECT ALL id, (SELECT 1) FROM t WHERE id IN (SELECT id FROM u)", 2, true, {1}},
        {"SELECT id, 'a,(SELECT' AS x FROM t", 2, true, {}},
        // Two stars: where the subquery's column lands is not known.
        {"SELECT t.*, *, (SELECT 1) FROM t", 7, false, {}},
        // The view's own subquery is judged as before.
        {"SELECT * FROM (SELECT id, (SELECT 1) FROM t)", 2, false, {}},
        {"SELECT id, (SELECT 1) FROM t, u", 2, false, {}},
    };
    for (const auto &c : cases) {
        // Seeded with a stray 99 so that an empty expectation proves the vector is replaced, not
        // appended to.
        std::vector<int> computed = {99};
        // The empty second argument gives no view lookup here.
        EXPECT_EQ(IsSingleTableSelect(c.sql, {}, {&computed, c.columnCount}), c.single) << c.sql;
        // Positions are compared only when the call returns true; the false cases say nothing of
        // what the vector then holds.
        if (c.single) {
            EXPECT_EQ(computed, c.computed) << c.sql;
        }
    }
}

// The views of a small schema, as the catalogue gives them: by schema (any
// when the name is not qualified) and name in any letter case.
std::optional<QStringList> KnownViews(const QString &schema, const QString &name)
{
    // Keys are "schema.name" and are split at the first dot, so the name part may itself hold a
    // quote, as in a"b.
    static const std::pair<const char *, const char *> views[] = {
        {"main.pairs", "CREATE VIEW pairs AS SELECT a.id, b.v AS nextv FROM s a, s b"
                       " WHERE b.id = a.id + 1"},
        {"main.Pair View", "CREATE VIEW \"Pair View\" AS SELECT a.id, b.v FROM s a"
                           " JOIN s b ON b.id = a.id + 1"},
        {"main.renamed", "CREATE VIEW renamed AS SELECT v AS name, id AS key FROM s"},
        {"main.listed", "CREATE VIEW listed(k, n) AS SELECT id, v FROM s WHERE v <> 'as'"},
        {"main.listedpairs", "create view listedpairs (k, n) as select a.id, b.v from s a, s b"},
        {"main.ofrenamed", "CREATE VIEW ofrenamed AS SELECT key, name FROM renamed"},
        {"main.ofpairs", "CREATE VIEW ofpairs AS SELECT * FROM (SELECT id, nextv FROM pairs)"},
        {"main.unioned", "CREATE VIEW unioned AS SELECT id, v FROM s UNION ALL"
                         " SELECT id, v FROM s2"},
        {"main.looking", "CREATE VIEW looking AS SELECT id, (SELECT v FROM s n"
                         " WHERE n.id = s.id + 1) AS v FROM s"},
        {"main.loop", "CREATE VIEW loop AS SELECT * FROM loop"},
        {"temp.tpairs", "CREATE TEMP VIEW tpairs AS SELECT a.id, b.v FROM s a, s b"},
        {"temp.trenamed", "CREATE TEMPORARY VIEW IF NOT EXISTS trenamed AS"
                          " SELECT id AS k FROM main.s"},
        // The same name in two schemas: either may be the one meant.
        {"main.a\"b", "CREATE VIEW \"a\"\"b\" AS SELECT a.id FROM s a, s b"},
        {"main.twice", "CREATE VIEW twice AS SELECT id FROM s"},
        {"aux.twice", "CREATE VIEW twice AS SELECT a.id FROM s a, s b"},
    };
    // Stands for a catalogue that cannot be read; the third test expects a view it cannot look up
    // to make the query not single-table.
    if (name.compare("unreadable", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // An empty list means no view of that name, which the caller treats as a plain table, as
    // "SELECT * FROM s" passing shows.
    QStringList found;
    for (const auto &[key, sql] : views) {
        const QString qualified = QString::fromUtf8(key);
        const int dot = int(qualified.indexOf('.'));
        // An empty schema matches every schema, so "twice" yields both the main and the aux
        // definitions. Because the aux one joins s to itself, the bare name is rejected, while
        // main.twice gets only the one-table definition and passes.
        if ((schema.isEmpty() || qualified.left(dot).compare(schema, Qt::CaseInsensitive) == 0) &&
            qualified.mid(dot + 1).compare(name, Qt::CaseInsensitive) == 0)
            found << QString::fromUtf8(sql);
    }
    return found;
}

// Names are matched in double quotes, brackets, backticks, single quotes and any letter case, with
// or without an alias. Views nest through other views and subqueries, and neither a view's column
// list nor an 'as' inside one of its strings disturbs the reading. A view selecting from itself
// ends in false, and a view met only in a WHERE subquery does not matter.
TEST(WriteBack, AViewInTheFromClauseIsJudgedByItsOwnSql)
{
    const std::pair<const char *, bool> cases[] = {
        {"SELECT * FROM renamed", true},
        {"SELECT name FROM main.renamed WHERE key = 2", true},
        {"SELECT * FROM listed", true},
        {"SELECT * FROM ofrenamed", true},
        {"SELECT * FROM trenamed", true},
        {"SELECT * FROM temp.trenamed", true},
        {"SELECT * FROM (SELECT * FROM renamed)", true},
        {"SELECT * FROM s WHERE id IN (SELECT id FROM pairs)", true},
        {"SELECT * FROM s", true},
        {"SELECT * FROM pairs", false},
        {"SELECT * FROM main.pairs", false},
        {"SELECT * FROM \"main\".\"pairs\"", false},
        {"SELECT * FROM [PAIRS] p", false},
        {"SELECT * FROM `Pairs` AS p WHERE id > 1", false},
        {"SELECT * FROM 'pairs'", false},
        {"SELECT * FROM \"Pair View\"", false},
        {"SELECT * FROM \"a\"\"b\"", false},
        {"SELECT * FROM `a\"b`", false},
        {"SELECT * FROM [a\"b]", false},
        {"SELECT * FROM \"a\"\"b", false},
        {"SELECT * FROM listedpairs", false},
        {"SELECT * FROM ofpairs", false},
        {"SELECT * FROM unioned", false},
        {"SELECT * FROM looking", false},
        {"SELECT * FROM loop", false},
        {"SELECT * FROM tpairs", false},
        {"SELECT * FROM temp.tpairs", false},
        {"SELECT * FROM (SELECT * FROM pairs)", false},
        {"SELECT * FROM ((pairs))", false},
        {"SELECT * FROM twice", false},
        {"SELECT * FROM main.twice", true},
        {"SELECT * FROM unreadable", false},
    };
    for (const auto &[sql, single] : cases)
        EXPECT_EQ(IsSingleTableSelect(sql, KnownViews), single) << sql;
}

// Post builds its UPDATE from the changed fields alone, then reads the row back, so values written
// by others and the generated column appear in the buffer afterwards.
TEST_F(DbTest, PostWritesOnlyTheChangedFieldsAndReadsTheRowAgain)
{
    // c is a generated column: the engine computes it from a and b, and it can only be read.
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT, b TEXT,"
                       " c TEXT GENERATED ALWAYS AS (a || '+' || b));"
                       "INSERT INTO t(a, b) VALUES ('a1', 'b1'), ('a2', 'b2');");
    auto query = Query("SELECT id, a, b, c FROM t ORDER BY id");
    ASSERT_TRUE(query->CanModify());
    query->Edit();
    query->FieldByName("a")->SetAsString("A1");
    // Meanwhile someone else changes another column of the same row.
    connection.ExecSQL("UPDATE t SET b = 'theirs' WHERE id = 1");
    query->Post();
    EXPECT_EQ(Scalar("SELECT a || ',' || b FROM t WHERE id = 1").toString(), "A1,theirs");
    // Read again after the update: the other change and the computed column show.
    EXPECT_EQ(query->FieldByName("b")->AsString(), "theirs");
    EXPECT_EQ(query->FieldByName("c")->AsString(), "A1+theirs");
    // The second row shows the UPDATE was limited to the edited row.
    EXPECT_EQ(Scalar("SELECT a FROM t WHERE id = 2").toString(), "a2");
}

// The new row's id comes from the engine and made's default from the table, so both are known only
// after Post reads the inserted row back; 1 is the first rowid of an empty table.
TEST_F(DbTest, InsertWritesTheNewRowAndReadsItsKeyAndDefaults)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT,"
                       " made TEXT DEFAULT 'now')");
    auto query = Query("SELECT * FROM t");
    query->Insert();
    EXPECT_EQ(query->State(), TDataSetState::dsInsert);
    query->FieldByName("name")->SetAsString("first");
    query->Post();
    EXPECT_EQ(query->RecordCount(), 1);
    EXPECT_EQ(query->FieldByName("id")->AsLargeInt(), 1);
    EXPECT_EQ(query->FieldByName("made")->AsString(), "now");

    // Delete removes the row from the file and from the dataset alike.
    query->Delete();
    EXPECT_EQ(query->RecordCount(), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 0);
}

// Three ways a row can be found: by an explicitly selected rowid, by the full primary key of a
// WITHOUT ROWID table, or not at all.
TEST_F(DbTest, KeysOfEveryKind)
{
    connection.ExecSQL(
        "CREATE TABLE plain(a TEXT, b TEXT); INSERT INTO plain VALUES ('x', '1'), ('x', '1');"
        "CREATE TABLE pair(k1 TEXT, k2 INT, v TEXT, PRIMARY KEY(k1, k2)) WITHOUT ROWID;"
        "INSERT INTO pair VALUES ('a', 1, 'one'), ('a', 2, 'two');"
        "CREATE TABLE shadow(rowid TEXT, v TEXT); INSERT INTO shadow VALUES ('r', 'v');");

    // Two equal rows without key: by the rowid, selected explicitly in a query.
    auto byRowid = Query("SELECT rowid, a, b FROM plain");
    ASSERT_TRUE(byRowid->CanModify());
    // The rowid serves as the key, so its field is read-only.
    EXPECT_TRUE(byRowid->Field(0)->ReadOnly());
    // Last picks the second of two identical rows; only its rowid tells it apart, and "1,2" shows
    // the first row kept its b.
    byRowid->Last();
    byRowid->Edit();
    byRowid->FieldByName("b")->SetAsString("2");
    byRowid->Post();
    EXPECT_EQ(Scalar("SELECT group_concat(b) FROM plain").toString(), "1,2");

    // Without the key among the columns the rows cannot be told apart.
    EXPECT_FALSE(Query("SELECT a, b FROM plain")->CanModify());
    // k1 alone is only half of pair's primary key, so it does not name one row.
    EXPECT_FALSE(Query("SELECT k1, v FROM pair")->CanModify());

    // The full primary key of a table without rowid.
    auto pair = Query("SELECT * FROM pair ORDER BY k2");
    ASSERT_TRUE(pair->CanModify());
    // Ordered by k2, Next moves to ('a', 2), the row that becomes TWO.
    pair->Next();
    pair->Edit();
    pair->FieldByName("v")->SetAsString("TWO");
    pair->Post();
    EXPECT_EQ(Scalar("SELECT group_concat(v) FROM pair").toString(), "one,TWO");

    // A column named rowid is just a column: no key there.
    EXPECT_FALSE(Query("SELECT rowid, v FROM shadow")->CanModify());
}

// Each statement below merges rows, mixes tables, computes every column or reads from a WITH name,
// so no result row maps to exactly one table row.
TEST_F(DbTest, ResultsWhoseRowsCannotBeIdentifiedAreReadOnly)
{
    connection.ExecSQL(
        "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE u(id INTEGER PRIMARY KEY, name TEXT);"
        "INSERT INTO t VALUES (1, 'same'), (2, 'same'); INSERT INTO u VALUES (1, 'u');");
    const char *queries[] = {
        "SELECT DISTINCT id, name FROM t",
        "SELECT id, name FROM t UNION SELECT id, name FROM u",
        "SELECT id, name FROM t UNION ALL SELECT id, name FROM u",
        "SELECT max(id) AS id, name FROM t GROUP BY name",
        "SELECT t.id, t.name FROM t JOIN u ON u.id = t.id",
        "SELECT t.id, u.name FROM t, u",
        "SELECT a.id, b.name FROM t a, t b",
        "SELECT 1 AS id, 'x' AS name",
        "WITH c AS (SELECT * FROM t) SELECT * FROM c",
        "SELECT * FROM (SELECT id, name FROM t UNION SELECT id, name FROM u)",
    };
    for (const char *sql : queries) {
        auto query = Query(sql);
        EXPECT_FALSE(query->CanModify()) << sql;
        // ErrorOf yields the text of the error its call raises, empty when there is none. Edit,
        // Delete and Insert are each refused with the same message.
        EXPECT_EQ(ErrorOf([&] { query->Edit(); }), "Cannot modify a read-only dataset") << sql;
        EXPECT_EQ(ErrorOf([&] { query->Delete(); }), "Cannot modify a read-only dataset") << sql;
        EXPECT_EQ(ErrorOf([&] { query->Insert(); }), "Cannot modify a read-only dataset") << sql;
    }
    // The refused calls left both rows as they were.
    EXPECT_EQ(Scalar("SELECT group_concat(id || name) FROM t").toString(), "1same,2same");
}

// AUTOINCREMENT creates sqlite_sequence and ANALYZE creates sqlite_stat1, so both internal tables
// exist to be queried.
TEST_F(DbTest, TheEnginesOwnTablesAreNeverWrittenBack)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
                       "INSERT INTO t(name) VALUES ('a'), ('b'); ANALYZE;");
    // The names come quoted in each style, in mixed letter case, schema-qualified and with no
    // space before the quote; every form must be recognised.
    const char *queries[] = {
        "SELECT rowid, * FROM sqlite_sequence",
        "SELECT rowid, * FROM\"sqlite_sequence\"",
        "SELECT rowid, name, seq FROM main.SQLITE_SEQUENCE",
        "select rowid, * from [Sqlite_Sequence] where name = 't'",
        "SELECT rowid, * FROM `sqlite_stat1`",
        "SELECT rowid, * FROM sqlite_schema",
        "SELECT rowid, * FROM \"SQLite_Master\"",
    };
    for (const char *sql : queries)
        ExpectReadOnlyResult(sql);
    // After two inserts the sequence still holds 2, so nothing was written to it.
    EXPECT_EQ(Scalar("SELECT seq FROM sqlite_sequence WHERE name = 't'").toLongLong(), 2);
    // A table of the user's whose name only begins like them stays editable.
    connection.ExecSQL("CREATE TABLE sqlitex(id INTEGER PRIMARY KEY, v); INSERT INTO sqlitex "
                       "VALUES (1, 'v');");
    // The name is compared whole, so a user table that only starts with "sqlite" stays editable.
    EXPECT_TRUE(Query("SELECT * FROM sqlitex")->CanModify());
}

// The column twice has no table column behind it. Its field is read-only and setting it raises
// EDatabaseError, while n beside it is written normally.
TEST_F(DbTest, ExpressionColumnsAreReadOnlyFieldsOfAnEditableResult)
{
    connection.ExecSQL(
        "CREATE TABLE t(id INTEGER PRIMARY KEY, n INT); INSERT INTO t VALUES (1, 5)");
    auto query = Query("SELECT id, n, n * 2 AS twice FROM t");
    ASSERT_TRUE(query->CanModify());
    EXPECT_TRUE(query->FieldByName("twice")->ReadOnly());
    query->Edit();
    EXPECT_THROW(query->FieldByName("twice")->SetAsLargeInt(1), EDatabaseError);
    query->FieldByName("n")->SetAsLargeInt(6);
    query->Post();
    EXPECT_EQ(Scalar("SELECT n FROM t").toLongLong(), 6);
}

// The row is deleted on the same connection after the query read it, so both the update and the
// delete find no row to change.
TEST_F(DbTest, AWriteThatWouldNotChangeExactlyOneRowIsUndone)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                       "INSERT INTO t VALUES (1, 'a'), (2, 'b');");
    auto query = Query("SELECT * FROM t ORDER BY id");
    connection.ExecSQL("DELETE FROM t WHERE id = 1");
    query->Edit();
    query->FieldByName("name")->SetAsString("lost");
    EXPECT_EQ(ErrorOf([&] { query->Post(); }),
              "Row cannot be located for updating. The row may have been changed or deleted.");
    EXPECT_EQ(query->State(), TDataSetState::dsEdit); // the typed value is kept
    query->Cancel();
    EXPECT_EQ(ErrorOf([&] { query->Delete(); }),
              "Row cannot be located for deleting. The row may have been changed or deleted.");
    // The failed Delete keeps the record in the dataset: two records remain, though the file has
    // only one row left.
    EXPECT_EQ(query->RecordCount(), 2);
    EXPECT_EQ(Scalar("SELECT group_concat(id || name) FROM t").toString(), "2b");
    // Whatever transaction the write opened is closed again on failure.
    EXPECT_FALSE(connection.InTransaction());
}

// A text primary key of a rowid table may hold NULL more than once: the key then
// names two rows, and the write must change neither.
TEST_F(DbTest, AWriteThatWouldChangeTwoRowsIsUndone)
{
    // Ordered by v, the current row is 'one', whose NULL key also names 'two'. A write keyed on it
    // would reach two rows, and the dataset requires exactly one.
    connection.ExecSQL("CREATE TABLE t(k TEXT PRIMARY KEY, v TEXT);"
                       "INSERT INTO t VALUES (NULL, 'one'), (NULL, 'two'), ('x', 'three');");
    auto query = Query("SELECT k, v FROM t ORDER BY v");
    ASSERT_TRUE(query->CanModify());
    query->Edit();
    query->FieldByName("v")->SetAsString("both?");
    EXPECT_EQ(ErrorOf([&] { query->Post(); }),
              "Row cannot be located for updating. The row may have been changed or deleted.");
    query->Cancel();
    EXPECT_EQ(ErrorOf([&] { query->Delete(); }),
              "Row cannot be located for deleting. The row may have been changed or deleted.");
    // The inner ORDER BY fixes the order group_concat sees; every v is unchanged.
    EXPECT_EQ(Scalar("SELECT group_concat(v) FROM (SELECT v FROM t ORDER BY v)").toString(),
              "one,three,two");
    EXPECT_FALSE(connection.InTransaction());
}

// RAISE(IGNORE) in a BEFORE trigger drops the insert without an error, so only the missing row
// shows that it failed.
TEST_F(DbTest, AnInsertThatATriggerDropsIsNoRow)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                       "INSERT INTO t VALUES (1, 'kept');"
                       "CREATE TRIGGER no_x BEFORE INSERT ON t WHEN new.name = 'x'"
                       " BEGIN SELECT RAISE(IGNORE); END;");
    auto query = Query("SELECT * FROM t");
    query->Append();
    query->FieldByName("name")->SetAsString("x");
    EXPECT_EQ(ErrorOf([&] { query->Post(); }), "The row was not inserted.");
    // The dataset stays in insert mode so the typed row can be corrected and posted again.
    EXPECT_EQ(query->State(), TDataSetState::dsInsert);
    query->FieldByName("name")->SetAsString("y");
    query->Post();
    // The dropped attempt used no id: the accepted row gets 2, after the existing 1.
    EXPECT_EQ(query->FieldByName("id")->AsInteger(), 2);
    EXPECT_EQ(Scalar("SELECT group_concat(name) FROM t").toString(), "kept,y");
}

// A write inside a transaction the user began reports the engine's own message and leaves that
// transaction and its uncommitted insert in place.
TEST_F(DbTest, AFailedWriteInsideTheUsersTransactionLeavesItOpen)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
                       "INSERT INTO t VALUES (1, 'a');");
    auto query = Query("SELECT * FROM t");
    connection.ExecSQL("BEGIN; INSERT INTO t VALUES (2, 'mine');");
    query->Edit();
    // Clear sets name to NULL, which the NOT NULL column refuses.
    query->FieldByName("name")->Clear();
    EXPECT_EQ(ErrorOf([&] { query->Post(); }), "NOT NULL constraint failed: t.name");
    EXPECT_TRUE(connection.InTransaction());
    // Two rows: the original one and the user's uncommitted insert.
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 2);
    connection.Rollback();
}

// Table and column names carry double quotes, single quotes, semicolons and comment markers, and
// the written values carry the same. x surviving with its one row shows none of it ran as SQL, and
// the values come back verbatim.
TEST_F(DbTest, NamesAndValuesNeverBecomeSql)
{
    connection.ExecSQL("CREATE TABLE \"we\"\"ird; DROP TABLE x; --\"("
                       " \"id\"\"\" INTEGER PRIMARY KEY, \"va'l\" TEXT);"
                       "CREATE TABLE x(keep); INSERT INTO x VALUES (1);"
                       "INSERT INTO \"we\"\"ird; DROP TABLE x; --\" VALUES (1, 'old');");
    auto query = Query("SELECT * FROM \"we\"\"ird; DROP TABLE x; --\"");
    ASSERT_TRUE(query->CanModify());
    query->Edit();
    // The field is taken by index because its column name holds a single quote.
    query->Field(1)->SetAsString("'); DROP TABLE x; --");
    query->Post();
    query->Append();
    query->Field(1)->SetAsString("\" OR 1=1 --");
    query->Post();
    EXPECT_EQ(Scalar("SELECT count(*) FROM x").toLongLong(), 1);
    EXPECT_EQ(Scalar("SELECT group_concat(\"va'l\", '|') FROM \"we\"\"ird; DROP TABLE x; --\"")
                  .toString(),
              "'); DROP TABLE x; --|\" OR 1=1 --");
}

// TLiteTable opens a whole table by name, given already quoted since the name holds a space. The
// two rows are identical, so only the rowid, which it keeps out of the fields, tells them apart.
TEST_F(DbTest, TableViewWritesBackThroughAHiddenRowid)
{
    connection.ExecSQL("CREATE TABLE \"Order Details\"(item TEXT, qty INT);"
                       "INSERT INTO \"Order Details\" VALUES ('nut', 1), ('nut', 1);");
    TLiteTable table;
    table.SetConnection(&connection);
    table.SetTableName("\"Order Details\"");
    table.Open();
    ASSERT_EQ(table.FieldCount(), 2); // the rowid is no field
    ASSERT_TRUE(table.CanModify());
    table.Last();
    table.Edit();
    table.FieldByName("qty")->SetAsLargeInt(5);
    table.Post();
    // Only the last row changed: "1,5" in rowid order.
    EXPECT_EQ(Scalar("SELECT group_concat(qty) FROM \"Order Details\" ORDER BY rowid").toString(),
              "1,5");
    table.Append();
    table.FieldByName("item")->SetAsString("bolt");
    table.Post();
    table.First();
    // First is the unchanged nut; deleting it leaves the edited nut and the appended bolt, whose
    // qty is NULL and shows as empty through ifnull.
    table.Delete();
    EXPECT_EQ(
        Scalar("SELECT group_concat(item || ifnull(qty, '')) FROM \"Order Details\"").toString(),
        "nut5,bolt");
    table.Refresh();
    // A fresh read finds the same two rows.
    EXPECT_EQ(table.RecordCount(), 2);
}

// The rows came from an INSERT with RETURNING, so they cannot be written back. Refresh would run
// the insert again, so it is refused with a message, and the dataset stays open with its one row.
TEST_F(DbTest, ReturningRowsAreReadOnlyAndNeverRefreshed)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)");
    auto query = Query("INSERT INTO t(name) VALUES ('once') RETURNING id, name");
    EXPECT_EQ(query->RecordCount(), 1);
    EXPECT_FALSE(query->CanModify());
    EXPECT_EQ(ErrorOf([&] { query->Refresh(); }),
              "Refresh refused: the statement that produced these rows changes the database.");
    // Still one row: the insert ran once.
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 1);
    EXPECT_TRUE(query->Active());
}

// Of the two statements, Refresh reruns only the final SELECT; repeating the INSERT as well would
// leave three rows instead of two.
TEST_F(DbTest, RefreshRerunsOnlyTheStatementThatProducedTheRows)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)");
    auto query = Query("INSERT INTO t(name) VALUES ('a'); SELECT * FROM t;");
    EXPECT_EQ(query->RecordCount(), 1);
    connection.ExecSQL("INSERT INTO t(name) VALUES ('b')");
    query->Last();
    query->Refresh();
    EXPECT_EQ(query->RecordCount(), 2);
    // With one record, Last stood on record 1; Refresh keeps that number rather than moving to the
    // new last record.
    EXPECT_EQ(query->RecNo(), 1); // the same record number as before
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 2);
}

// After b is dropped and d added, the columns are id, a, c, d. Refresh must bind the fields to the
// new columns, or writing d would land elsewhere.
TEST_F(DbTest, AfterTheTableChangedRefreshMapsFieldsToColumnsAgain)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT);"
                       "INSERT INTO t VALUES (1, 'a', 'b', 'c');");
    auto query = Query("SELECT * FROM t");
    connection.ExecSQL("ALTER TABLE t DROP COLUMN b; ALTER TABLE t ADD COLUMN d TEXT;");
    query->Refresh();
    ASSERT_EQ(query->Field(3)->FieldName(), "d");
    query->Edit();
    query->FieldByName("d")->SetAsString("new d");
    query->Post();
    // a, c and the new d hold "a", "c" and "new d".
    EXPECT_EQ(Scalar("SELECT a || c || d FROM t").toString(), "acnew d");
}

// Refresh runs BeforeRefresh first, then checks that the dataset is open, then posts a pending
// edit, then rereads and runs AfterRefresh.
TEST_F(DbTest, RefreshOrderAbortThenClosedCheckThenPendingEdit)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                       "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c');");
    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetSQLText("SELECT * FROM t");
    QStringList events;
    // Abort from BeforeRefresh raises EAbort and stops the Refresh at that point.
    bool abort = true;
    query.BeforeRefresh = [&](TDataSet *) {
        events << "before";
        if (abort)
            Abort();
    };
    query.AfterRefresh = [&](TDataSet *) { events << "after"; };

    // Closed: the event comes first and its abort wins over the closed error.
    EXPECT_THROW(query.Refresh(), EAbort);
    abort = false;
    EXPECT_EQ(ErrorOf([&] { query.Refresh(); }),
              "Cannot perform this operation on a closed dataset");
    EXPECT_EQ(events, QStringList({"before", "before"}));

    query.Open();
    query.SetRecNo(2);
    query.Edit();
    query.FieldByName("name")->SetAsString("B");
    events.clear();
    // The edit is posted as part of Refresh: the file holds B afterwards, the state is back to
    // browse and record 2 is still current.
    query.Refresh();
    EXPECT_EQ(events, QStringList({"before", "after"}));
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Scalar("SELECT name FROM t WHERE id = 2").toString(), "B");
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(query.FieldByName("name")->AsString(), "B");

    abort = true;
    query.Edit();
    query.FieldByName("name")->SetAsString("kept in edit");
    // The abort comes before the pending edit is posted, so the edit stays open with its typed
    // value.
    EXPECT_THROW(query.Refresh(), EAbort);
    EXPECT_EQ(query.State(), TDataSetState::dsEdit);
}
