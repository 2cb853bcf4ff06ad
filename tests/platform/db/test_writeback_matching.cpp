#include "DbFixture.h"

#include "support/SecondConnection.h"

#include <functional>

namespace {

const QString CannotUpdate =
    QStringLiteral("Row cannot be located for updating. The row may have been changed or deleted.");
const QString CannotDelete =
    QStringLiteral("Row cannot be located for deleting. The row may have been changed or deleted.");

// The rows another program finds in the file.
class RowMatching : public DbTest
{
protected:
    SecondConnection other{folder.file("test.db3")};

    // Every row of `table` with the storage class of each value, in rowid or key order.
    QString fileRows(const QString &table, const QString &columns)
    {
        return other.text(QStringLiteral("SELECT group_concat(row, ' ') FROM"
                                         " (SELECT %1 AS row FROM %2)")
                              .arg(columns, table));
    }
};

// A table of rows r1 to r3 without key (found by rowid) or with an INTEGER
// PRIMARY KEY, shown in the table view at its third row or the one named.
struct Replacement
{
    const char *name;
    const char *table;
    const char *columns; // one row of the file as text
    int row;             // the row the user acts on, from 1
    const char *change;  // what the other program does meanwhile
    const char *after;   // what the file holds afterwards, whatever the user does
};

const char *const ByRowid = "CREATE TABLE r(v VARCHAR(10), w INTEGER);"
                            "INSERT INTO r VALUES ('r1', 1), ('r2', 2), ('r3', 3);";
const char *const ByKey = "CREATE TABLE r(id INTEGER PRIMARY KEY, v VARCHAR(10), w INTEGER);"
                          "INSERT INTO r VALUES (1, 'r1', 1), (2, 'r2', 2), (3, 'r3', 3);";
const char *const ByTextKey =
    "CREATE TABLE r(k TEXT COLLATE NOCASE PRIMARY KEY, v VARCHAR(10),"
    " w INTEGER) WITHOUT ROWID;"
    "INSERT INTO r VALUES ('a', 'r1', 1), ('b', 'r2', 2), ('c', 'r3', 3);";

const Replacement Replacements[] = {
    {"rowid reused", ByRowid, "rowid || v || w", 3,
     "DELETE FROM r WHERE w = 3; INSERT INTO r VALUES ('intruder', 99);", "1r11 2r22 3intruder99"},
    {"INTEGER PRIMARY KEY reused", ByKey, "id || v || w", 3,
     "DELETE FROM r WHERE id = 3; INSERT INTO r VALUES (3, 'intruder', 99);",
     "1r11 2r22 3intruder99"},
    // The key compares equal in its collation, and the written column holds
    // what was read: only the key's exact text tells the rows apart.
    {"text key reused in other letters", ByTextKey, "k || v || w", 3,
     "DELETE FROM r WHERE k = 'c'; INSERT INTO r VALUES ('C', 'r3', 99);", "ar11 br22 Cr399"},
    {"the written column changed", ByRowid, "rowid || v || w", 2,
     "UPDATE r SET v = 'theirs' WHERE w = 2", "1r11 2theirs2 3r33"},
    {"the written column changed, with a key", ByKey, "id || v || w", 2,
     "UPDATE r SET v = 'theirs' WHERE w = 2", "1r11 2theirs2 3r33"},
};

} // namespace

TEST_F(RowMatching, ARowChangedOrReplacedSinceItWasReadIsNeitherUpdatedNorDeleted)
{
    for (const Replacement &c : Replacements) {
        SCOPED_TRACE(c.name);
        connection.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS r;") + c.table);
        auto table = TableView("r");
        table->SetRecNo(c.row);
        ASSERT_TRUE(other.exec(c.change));

        table->Edit();
        table->FieldByName("v")->SetAsString("mine");
        EXPECT_EQ(ErrorOf([&] { table->Post(); }), CannotUpdate);
        // The typed value stays until the user cancels it.
        EXPECT_EQ(table->State(), TDataSetState::dsEdit);
        EXPECT_EQ(table->FieldByName("v")->AsString(), "mine");
        EXPECT_EQ(fileRows("r", c.columns), c.after);
        table->Cancel();
        EXPECT_EQ(table->FieldByName("v")->AsString(), QString("r%1").arg(c.row));

        EXPECT_EQ(ErrorOf([&] { table->Delete(); }), CannotDelete);
        EXPECT_EQ(table->RecordCount(), 3);
        EXPECT_EQ(fileRows("r", c.columns), c.after);
        EXPECT_FALSE(connection.InTransaction());
    }
}

// Where the key is a bare rowid, an update compares every column too
// (test_writeback_rowid.cpp).
TEST_F(RowMatching, ADeleteComparesEveryColumnAnUpdateByADeclaredKeyOnlyThoseItWrites)
{
    connection.ExecSQL(ByKey);
    auto table = TableView("r");
    table->SetRecNo(2);
    ASSERT_TRUE(other.exec("UPDATE r SET w = 22 WHERE v = 'r2'"));
    EXPECT_EQ(ErrorOf([&] { table->Delete(); }), CannotDelete);
    EXPECT_EQ(fileRows("r", "v || w"), "r11 r222 r33");

    // The other program's value of w stays; v was as read.
    table->Edit();
    table->FieldByName("v")->SetAsString("mine");
    table->Post();
    EXPECT_EQ(fileRows("r", "v || w"), "r11 mine22 r33");
    // Read again after the write: the delete now compares with what the file holds.
    EXPECT_EQ(table->FieldByName("w")->AsLargeInt(), 22);
    table->Delete();
    EXPECT_EQ(fileRows("r", "v || w"), "r11 r33");
}

namespace {

// A value of a column as read, and what another program puts there instead:
// equal in the engine's loose sense (affinity, collation, number kinds) but
// not the value read.
struct ValueChange
{
    const char *declared;
    const char *read;
    const char *changed;
};

const ValueChange ValueChanges[] = {
    {"", "1", "'1'"},
    {"", "'1'", "1"},
    {"", "1", "1.0"},
    {"", "2.0", "2"},
    {"", "1.5", "1.5000000000000002"},
    {"", "x'00ff'", "x'00fe'"},
    {"", "x'31'", "'1'"},
    {"", "'abc'", "x'616263'"},
    {"", "NULL", "''"},
    {"", "''", "NULL"},
    {"", "''", "x''"},
    {"INTEGER", "1", "1.5"},
    {"INTEGER", "'abc'", "'ABC'"},
    {"REAL", "1.5", "1.5000000000000002"},
    {"NUMERIC", "1", "1.25"},
    {"VARCHAR(10) COLLATE NOCASE", "'abc'", "'ABC'"},
    {"TEXT COLLATE RTRIM", "'a'", "'a  '"},
    {"BLOB", "x'00'", "x'0000'"},
};

} // namespace

TEST_F(RowMatching, ValuesMatchExactlyAsReadWhateverTheDeclaredType)
{
    for (const ValueChange &c : ValueChanges) {
        const QString trace = QStringLiteral("x %1: %2 then %3").arg(c.declared, c.read, c.changed);
        SCOPED_TRACE(trace.toStdString());
        const QString create = QStringLiteral("DROP TABLE IF EXISTS t;"
                                              "CREATE TABLE t(id INTEGER PRIMARY KEY, x %1);"
                                              "INSERT INTO t VALUES (1, %2);")
                                   .arg(c.declared, c.read);

        // Changed by the other program: neither written nor deleted.
        connection.ExecSQL(create);
        auto query = Query("SELECT * FROM t");
        ASSERT_TRUE(other.exec(QStringLiteral("UPDATE t SET x = %1").arg(c.changed)));
        const QString held = fileRows("t", "quote(x)");
        query->Edit();
        query->FieldByName("x")->SetAsString("0");
        EXPECT_EQ(ErrorOf([&] { query->Post(); }), CannotUpdate);
        query->Cancel();
        EXPECT_EQ(ErrorOf([&] { query->Delete(); }), CannotDelete);
        EXPECT_EQ(fileRows("t", "quote(x)"), held);

        // Unchanged: the value as read matches, for an update and for a delete.
        connection.ExecSQL(create);
        query = Query("SELECT * FROM t");
        query->Edit();
        query->FieldByName("x")->SetAsString("0");
        EXPECT_EQ(ErrorOf([&] { query->Post(); }), "");
        EXPECT_EQ(other.text("SELECT count(*) FROM t WHERE x IN (0, '0', x'30')"), "1");
        connection.ExecSQL(create);
        query = Query("SELECT * FROM t");
        EXPECT_EQ(ErrorOf([&] { query->Delete(); }), "");
        EXPECT_EQ(other.text("SELECT count(*) FROM t"), "0");
    }
}

TEST_F(RowMatching, AfterAWriteTheRowHoldsWhatTheFileHoldsAndLaterWritesCompareWithThat)
{
    // A trigger changes what was typed, and NUMERIC keeps a whole number as an integer.
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(10), n NUMERIC);"
                       "INSERT INTO t VALUES (1, 'a', 1.5);"
                       "CREATE TRIGGER up AFTER UPDATE OF name ON t"
                       " BEGIN UPDATE t SET name = upper(new.name) WHERE id = new.id; END;");
    auto query = Query("SELECT * FROM t");
    query->Edit();
    query->FieldByName("name")->SetAsString("abc");
    query->FieldByName("n")->SetAsFloat(2.0);
    query->Post();
    EXPECT_EQ(query->FieldByName("name")->AsString(), "ABC");
    EXPECT_EQ(query->FieldByName("n")->Value().typeId(), QMetaType::LongLong);

    // Both compare with the values read back, not with the values typed.
    query->Edit();
    query->FieldByName("name")->SetAsString("def");
    query->FieldByName("n")->SetAsFloat(3.0);
    query->Post();
    EXPECT_EQ(fileRows("t", "name || ':' || typeof(n) || n"), "DEF:integer3");

    // The other program puts back what the user typed: no longer what was read.
    ASSERT_TRUE(other.exec("DROP TRIGGER up; UPDATE t SET name = 'def'"));
    query->Edit();
    query->FieldByName("name")->SetAsString("ghi");
    EXPECT_EQ(ErrorOf([&] { query->Post(); }), CannotUpdate);
    EXPECT_EQ(fileRows("t", "name || n"), "def3");
}
