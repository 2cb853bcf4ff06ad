/*
 * Checks how a column's declaration, its first row and the map rules pick a field type.
 * DeclaredFieldType maps a declared type name to a type for ansi and for unicode connections plus
 * a size; MapColumnType adds the first row's storage class, the connection's rules and the query's
 * rules. The fixture tests then open real queries to see the fields they get, what cells display,
 * and that values written through a live query and read back keep every bit.
 */
#include "DbFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/TypeMapping.h"

#include <limits>

#include <sqlite3.h>

// Names match in any case and with a blank before the parenthesis; a length becomes the size only
// for character types, so DECIMAL(10,2) stays a plain float, and VARCHAR without a length is a
// memo.
TEST(TypeMapping, DeclaredTypes)
{
    struct Case
    {
        const char *declared;
        TFieldType ansi;
        TFieldType unicode;
        int size;
    };
    using F = TFieldType;
    // N-prefixed types give a wide string even on an ansi connection.
    const Case cases[] = {
        {"TEXT", F::ftMemo, F::ftWideMemo, 0},
        {"clob", F::ftMemo, F::ftWideMemo, 0},
        {"VARCHAR(30)", F::ftString, F::ftWideString, 30},
        {"varchar (12)", F::ftString, F::ftWideString, 12},
        {"CHAR(2)", F::ftString, F::ftWideString, 2},
        {"CHARACTER(20)", F::ftString, F::ftWideString, 20},
        {"NVARCHAR(40)", F::ftWideString, F::ftWideString, 40},
        {"NCHAR(5)", F::ftWideString, F::ftWideString, 5},
        {"VARCHAR", F::ftMemo, F::ftWideMemo, 0},
        {"INTEGER", F::ftLargeint, F::ftLargeint, 0},
        {"INT", F::ftLargeint, F::ftLargeint, 0},
        {"BIGINT", F::ftLargeint, F::ftLargeint, 0},
        {"INT8", F::ftLargeint, F::ftLargeint, 0},
        {"SMALLINT", F::ftSmallint, F::ftSmallint, 0},
        {"REAL", F::ftFloat, F::ftFloat, 0},
        {"FLOAT", F::ftFloat, F::ftFloat, 0},
        {"DOUBLE PRECISION", F::ftFloat, F::ftFloat, 0},
        {"NUMERIC", F::ftFloat, F::ftFloat, 0},
        {"DECIMAL(10,2)", F::ftFloat, F::ftFloat, 0},
        {"BOOLEAN", F::ftBoolean, F::ftBoolean, 0},
        {"DATE", F::ftDate, F::ftDate, 0},
        {"TIME", F::ftTime, F::ftTime, 0},
        {"DATETIME", F::ftDateTime, F::ftDateTime, 0},
        {"TIMESTAMP", F::ftDateTime, F::ftDateTime, 0},
        {"CURRENCY", F::ftCurrency, F::ftCurrency, 0},
        {"BLOB", F::ftBlob, F::ftBlob, 0},
    };
    for (const Case &c : cases) {
        const FieldTypeChoice ansi = DeclaredFieldType(c.declared, false);
        const FieldTypeChoice unicode = DeclaredFieldType(c.declared, true);
        EXPECT_EQ(ansi.type, c.ansi) << c.declared;
        EXPECT_EQ(unicode.type, c.unicode) << c.declared;
        // The size is checked only for the ansi choice.
        EXPECT_EQ(ansi.size, c.size) << c.declared;
    }
}

TEST(TypeMapping, ExpressionsTakeTheTypeOfTheFirstRow)
{
    TypeMappingOptions options;
    const TDAMapRules none;
    // A column with no declared type, as an expression gives, typed from its first row's storage
    // class.
    auto typeOf = [&](int firstRow) {
        return MapColumnType({"x", "", false, firstRow}, options, none, none).type;
    };
    EXPECT_EQ(typeOf(SQLITE_INTEGER), TFieldType::ftLargeint);
    EXPECT_EQ(typeOf(SQLITE_FLOAT), TFieldType::ftFloat);
    EXPECT_EQ(typeOf(SQLITE_TEXT), TFieldType::ftMemo);
    EXPECT_EQ(typeOf(SQLITE_BLOB), TFieldType::ftBlob);
    // A NULL first row, or 0 for no row, falls back to a memo.
    EXPECT_EQ(typeOf(SQLITE_NULL), TFieldType::ftMemo);
    EXPECT_EQ(typeOf(0), TFieldType::ftMemo);
    // With this off the first row is ignored: even an integer row gives a memo.
    options.advancedTypeDetection = false;
    EXPECT_EQ(typeOf(SQLITE_INTEGER), TFieldType::ftMemo);
}

TEST(TypeMapping, RulesByNameWinOverRulesByType)
{
    TDAMapRules connectionRules;
    connectionRules.AddFieldNameRule("sql", TFieldType::ftMemo);
    connectionRules.AddFieldNameRule("tbl_name", TFieldType::ftString, 45);
    TDAMapRules queryRules;
    // The query's rule maps declared text to a string 10 wide; with the last argument true the
    // result also gets shownCharacters 10, as notes shows below.
    queryRules.AddDBTypeRule(liteText, TFieldType::ftString, 10, true);
    const TypeMappingOptions options;

    // The connection's name rule wins over the query's TEXT rule, so sql stays a memo with no
    // limit on what it shows.
    const FieldTypeChoice sql =
        MapColumnType({"sql", "TEXT"}, options, connectionRules, queryRules);
    EXPECT_EQ(sql.type, TFieldType::ftMemo);
    EXPECT_EQ(sql.shownCharacters, 0);
    // Names match in any case: TBL_NAME takes the tbl_name rule, with its size 45 as a width only.
    const FieldTypeChoice name =
        MapColumnType({"TBL_NAME", "TEXT"}, options, connectionRules, queryRules);
    EXPECT_EQ(name.type, TFieldType::ftString);
    EXPECT_EQ(name.size, 45);
    EXPECT_EQ(name.shownCharacters, 0) << "a width, no limit";
    const FieldTypeChoice text =
        MapColumnType({"notes", "TEXT"}, options, connectionRules, queryRules);
    EXPECT_EQ(text.type, TFieldType::ftString);
    EXPECT_EQ(text.size, 10);
    EXPECT_EQ(text.shownCharacters, 10);
    // The TEXT rule is about declared text: numbers and expressions keep their type.
    EXPECT_EQ(MapColumnType({"n", "INTEGER"}, options, connectionRules, queryRules).type,
              TFieldType::ftLargeint);
    EXPECT_EQ(
        MapColumnType({"e", "", false, SQLITE_TEXT}, options, connectionRules, queryRules).type,
        TFieldType::ftMemo);
}

// Columns of t and a derived expression, then a reopen as unicode to see the wide types.
TEST_F(DbTest, ResultFieldsFromDeclaredTypesAndTheRowidAlias)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(3), notes TEXT,"
                       " n INT, price REAL, data BLOB, flag BOOLEAN, at DATETIME);"
                       "CREATE TABLE k(a INTEGER, b INTEGER, PRIMARY KEY(a, b));"
                       "INSERT INTO t VALUES (1, 'abcdef', 'long', 5, 1.25, x'00', 1,"
                       " '2024-01-02 03:04:05');");
    // n + 1 has no declared type, so it takes the integer type of its first row.
    auto query = Query("SELECT *, n + 1 AS expr FROM t");
    // id is declared INTEGER PRIMARY KEY, the rowid alias, and so becomes an auto-increment field.
    const TFieldType expected[] = {
        TFieldType::ftAutoInc,  TFieldType::ftString,   TFieldType::ftMemo,
        TFieldType::ftLargeint, TFieldType::ftFloat,    TFieldType::ftBlob,
        TFieldType::ftBoolean,  TFieldType::ftDateTime, TFieldType::ftLargeint};
    ASSERT_EQ(query->FieldCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(query->Field(i)->DataType(), expected[i]) << i;
    // A declared length is the column's width: the engine keeps the whole text.
    EXPECT_EQ(query->FieldByName("name")->Size(), 3);
    EXPECT_EQ(query->FieldByName("name")->AsString(), "abcdef");
    EXPECT_EQ(query->FieldByName("name")->DisplayText(), "abcdef");
    EXPECT_EQ(query->FieldByName("at")->DisplayText(), "2024-01-02 03:04:05");
    EXPECT_EQ(query->FieldByName("flag")->DisplayText(), "True");
    EXPECT_EQ(query->FieldByName("price")->DisplayText(), "1.25");
    // Part of a two-column key is no rowid alias.
    auto key = Query("SELECT a FROM k");
    // a is part of a two-column key, so it keeps the plain large integer type.
    EXPECT_EQ(key->Field(0)->DataType(), TFieldType::ftLargeint);

    // The option is set between Close and Open, so the reopened connection maps with it.
    connection.Close();
    connection.Options.UseUnicode = true;
    connection.Open();
    auto wide = Query("SELECT name, notes FROM t");
    EXPECT_EQ(wide->Field(0)->DataType(), TFieldType::ftWideString);
    EXPECT_EQ(wide->Field(1)->DataType(), TFieldType::ftWideMemo);
    EXPECT_EQ(wide->Field(1)->DisplayText(), "(WIDEMEMO)");
}

TEST_F(DbTest, TextRuleLimitsWhatTheCellShowsAndKeepsTheValueWhole)
{
    // The connection's name rule keeps sql a memo while the query's type rule turns notes into a
    // string 10 wide.
    connection.DataTypeMap.AddFieldNameRule("sql", TFieldType::ftMemo);
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, notes TEXT, sql TEXT);"
                       "INSERT INTO t VALUES (1, '0123456789ABCDEF', '0123456789ABCDEF');");
    TLiteQuery query;
    query.SetConnection(&connection);
    query.DataTypeMap.AddDBTypeRule(liteText, TFieldType::ftString, 10, true);
    query.SetSQLText("SELECT * FROM t");
    query.Open();
    EXPECT_EQ(query.FieldByName("notes")->DataType(), TFieldType::ftString);
    // The cell shows 10 characters; the value underneath keeps all 16.
    EXPECT_EQ(query.FieldByName("notes")->DisplayText(), "0123456789");
    EXPECT_EQ(query.FieldByName("notes")->AsString(), "0123456789ABCDEF");
    EXPECT_EQ(query.FieldByName("sql")->DataType(), TFieldType::ftMemo);
    EXPECT_EQ(query.FieldByName("sql")->AsString(), "0123456789ABCDEF");
    // Nothing is cut, so nothing cut can be written back: the result stays as
    // writable as its statement allows.
    EXPECT_TRUE(query.CanModify());
}

TEST_F(DbTest, ConnectionRulesByNameShapeTheVersionQuery)
{
    // The rule is keyed by the column name the engine reports for the expression.
    connection.DataTypeMap.AddFieldNameRule("sqlite_version()", TFieldType::ftString, 10);
    auto query = Query("SELECT sqlite_version();", true);
    EXPECT_EQ(query->Field(0)->DataType(), TFieldType::ftString);
    EXPECT_EQ(query->Field(0)->Size(), 10);
    // Compared with the library's version string cut to the 10 characters the rule allows.
    EXPECT_EQ(query->Field(0)->AsString(), QString::fromLatin1(sqlite3_libversion()).left(10));
}

// A cell with a value shows its kind in uppercase, a NULL cell in lowercase; empty text counts as
// a value.
TEST_F(DbTest, DisplayTextOfMemoAndBlobCells)
{
    connection.ExecSQL("CREATE TABLE t(m TEXT, b BLOB, g TEXT);"
                       "INSERT INTO t VALUES ('x', x'01', ''), (NULL, NULL, NULL);");
    auto query = Query("SELECT m, b, g FROM t");
    EXPECT_EQ(query->Field(0)->DisplayText(), "(MEMO)");
    EXPECT_EQ(query->Field(1)->DisplayText(), "(BLOB)");
    EXPECT_EQ(query->Field(2)->DisplayText(), "(MEMO)"); // empty, not NULL
    query->Next();
    EXPECT_EQ(query->Field(0)->DisplayText(), "(memo)");
    EXPECT_EQ(query->Field(1)->DisplayText(), "(blob)");
    EXPECT_EQ(query->Field(2)->DisplayText(), "(memo)");
}

TEST_F(DbTest, ValuesStayLossless)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, i INTEGER, b BLOB, s TEXT)");
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Both ends of the 64-bit range, written and read back exactly.
    const qint64 big = std::numeric_limits<qint64>::max();
    const qint64 small = std::numeric_limits<qint64>::min();

    auto query = Query("SELECT * FROM t");
    // An invalid QVariant means the field is not set, so that column stays NULL.
    const struct
    {
        QVariant i;
        QVariant b;
        QVariant s;
    } rows[] = {
        {QVariant(qlonglong(big)), QVariant(all), QVariant(QString())},
        {QVariant(qlonglong(small)), QVariant(QByteArray("")), QVariant(QString(""))},
        {QVariant(qlonglong(9007199254740993LL)), QVariant(), QVariant()},
    };
    for (const auto &row : rows) {
        // Each row is appended and posted through the live query's write-back.
        query->Append();
        query->FieldByName("i")->SetValue(row.i);
        if (row.b.isValid())
            query->FieldByName("b")->SetAsBytes(row.b.toByteArray());
        if (row.s.isValid())
            query->FieldByName("s")->SetAsString(row.s.toString());
        query->Post();
    }

    // A separate query reads the file with typeof and length, so the storage class of each value
    // is seen, not only its field value.
    TLiteQuery check;
    check.SetConnection(&connection);
    check.SetSQLText("SELECT i, b, s, typeof(b), typeof(s), length(b) FROM t ORDER BY id");
    check.Open();
    ASSERT_EQ(check.RecordCount(), 3);
    EXPECT_EQ(check.Field(0)->AsLargeInt(), big);
    EXPECT_EQ(check.Field(1)->AsBytes(), all);
    EXPECT_EQ(check.Field(5)->AsLargeInt(), 256);
    // The first row set a null QString, which is stored as empty text.
    EXPECT_EQ(check.Field(4)->AsString(), "text"); // empty text, not NULL
    check.Next();
    EXPECT_EQ(check.Field(0)->AsLargeInt(), small);
    EXPECT_EQ(check.Field(3)->AsString(), "blob"); // empty blob, not NULL
    EXPECT_FALSE(check.Field(1)->IsNull());
    EXPECT_EQ(check.Field(1)->BlobSize(), 0);
    check.Next();
    // Compared as text, digit for digit.
    EXPECT_EQ(check.Field(0)->AsString(), "9007199254740993");
    EXPECT_TRUE(check.Field(1)->IsNull());
    EXPECT_EQ(check.Field(3)->AsString(), "null");
    EXPECT_EQ(check.Field(4)->AsString(), "null");
    EXPECT_TRUE(check.Field(2)->IsNull());
    // A NULL field reads as an empty string.
    EXPECT_EQ(check.Field(2)->AsString(), "");

    // The rows held by the live query are the re-read ones, exact as well.
    query->First();
    EXPECT_EQ(query->FieldByName("b")->AsBytes(), all);
    EXPECT_EQ(query->FieldByName("i")->AsLargeInt(), big);
}
