/*
 * Checks the pure text rules behind the schema views. It covers the listing query for each schema
 * kind and the query that fetches one table's CREATE statement with the name bound as ?1. It also
 * covers how a table name, as the table view holds it, becomes the bound value, and the message
 * that frames a schema for display. Each case pairs an input with the exact expected string, so
 * any change to spacing, CRLF breaks or quoting fails a check.
 */
#include "dataview/SchemaListingsRules.h"

#include <gtest/gtest.h>

namespace {

struct ListingCase
{
    TSchemaKind kind;
    const char *text;
};

// The tables listing escapes the underscore, so only names starting with sqlite_ are skipped.
// Views and indexes skip every name that starts with sqlite, because their unescaped pattern has
// no underscore.
const ListingCase ListingCases[] = {
    {TSchemaKind::skTables,
     "SELECT tbl_name AS \"Tables\", sql\r\nFROM sqlite_schema\r\nWHERE type = 'table'\r\n"
     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'\r\nORDER BY tbl_name"},
    {TSchemaKind::skViews,
     "SELECT name AS \"VIEWs\", sql\r\nFROM sqlite_schema\r\nWHERE type = 'view'\r\n"
     "AND name NOT LIKE 'sqlite%'\r\nORDER BY name"},
    {TSchemaKind::skIndexes,
     "SELECT name AS \"INDEXes\", sql\r\nFROM sqlite_schema\r\nWHERE type = 'index'\r\n"
     "AND name NOT LIKE 'sqlite%'\r\nORDER BY name"},
};

// The single-table query is expected to be this same head plus the name condition, so the two
// queries stay in step.
const char *const SchemaHead =
    "SELECT tbl_name AS \"Tables\", sql\r\nFROM sqlite_schema\r\nWHERE type = 'table'\r\n";

struct NameCase
{
    const char *name;   // as the table view holds it
    const char *bound;  // as the database keeps it
};

// Each pair traces UnquotedTableName. A name in double quotes loses its outer quotes, and each
// doubled quote inside becomes one: "say ""hi""" gives say "hi". A name without quotes, even one
// with an apostrophe, passes through unchanged. So do a lone quote and the empty string. Line
// breaks inside a quoted name survive as they are.
const NameCase NameCases[] = {
    {"Orders", "Orders"},
    {"\"Order Details\"", "Order Details"},
    // Quoted as a reserved word: must not compare the column "sql" with itself.
    {"\"sql\"", "sql"},
    {"\"say \"\"hi\"\"\"", "say \"hi\""},
    {"\"it's\"", "it's"},
    {"O'Brien", "O'Brien"},
    {"\"a\nb\r\nc\rd\"", "a\nb\r\nc\rd"},
    {"\"", "\""},
    {"", ""},
};

} // namespace

TEST(SchemaRules, ListingTextsPerKind)
{
    for (const ListingCase &c : ListingCases)
        EXPECT_EQ(SchemaListingSQL(c.kind), QString::fromUtf8(c.text));
}

TEST(SchemaRules, TableSchemaComparesTheNameAsOneBoundValue)
{
    EXPECT_EQ(TableSchemaSQL(), QString::fromUtf8(SchemaHead) + "AND name = ?1");
    for (const NameCase &c : NameCases)
        EXPECT_EQ(UnquotedTableName(QString::fromUtf8(c.name)), QString::fromUtf8(c.bound))
            << c.name;
}

TEST(SchemaRules, TheMessageKeepsTheNameAsTheTableViewHoldsIt)
{
    EXPECT_EQ(TableSchemaMessage(QStringLiteral("\"Order Details\""),
                                 QStringLiteral("CREATE TABLE \"Order Details\"(id)")),
              QStringLiteral("Current table [\"Order Details\"] schema:\r\n"
                             "===========================\r\n"
                             "CREATE TABLE \"Order Details\"(id)"));
    // An empty name and an empty schema still give the heading and the rule line, ending in the
    // CRLF after the rule.
    EXPECT_EQ(TableSchemaMessage(QString(), QString()),
              QStringLiteral("Current table [] schema:\r\n===========================\r\n"));
}
