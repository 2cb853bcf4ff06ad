#include "platform/core/Exception.h"
#include "platform/text/TextOps.h"
#include "workbench/StatementClassification.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

TEST(StatementClassification, KeywordListsKeepTheirTrailingBlank)
{
    EXPECT_EQ(ModifyingKeywords, QStringList({"CREATE ", "DROP ", "ALTER TABLE ", "INSERT INTO ",
                                              "DELETE ", "UPDATE "}));
    EXPECT_EQ(SchemaChangeKeywords, ModifyingKeywords.mid(0, 3));
}

TEST(StatementClassification, ModifyingComparesLetterCaseExactly)
{
    struct Case
    {
        const char *text;
        bool modifying;
        bool schemaChange;
    };
    const Case cases[] = {
        {"CREATE TABLE t (a)", true, true},
        {"DROP TABLE t", true, true},
        {"ALTER TABLE t ADD b", true, true},
        {"INSERT INTO t VALUES (1)", true, false},
        {"DELETE FROM t", true, false},
        {"UPDATE t SET a = 1", true, false},
        {"delete from t", false, false},
        {"create table t (a)", false, false},
        {"SELECT last_update FROM t", false, false},
        // A keyword inside a literal or a comment counts all the same.
        {"SELECT 'UPDATE ' AS x", true, false},
        {"SELECT 1 -- DROP it", true, true},
        // The blank belongs to the keyword.
        {"SELECT UPDATED FROM t", false, false},
        {"INSERT\tINTO t VALUES (1)", false, false},
        {"CREATE\r\nTABLE t (a)", false, false},
        {"ALTER VIEW v", false, false},
        {"", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsModifyingStatement(c.text), c.modifying) << c.text;
        EXPECT_EQ(HoldsSchemaChangeKeyword(c.text), c.schemaChange) << c.text;
    }
    // F5 and the after-post test upper-case the text first.
    EXPECT_TRUE(IsModifyingStatement(AsciiUpperCase("SELECT last_update FROM t")));
    EXPECT_TRUE(IsModifyingStatement(AsciiUpperCase("insert into t values (1)")));
}

// F5 and the after-post event judge the query's SQL as if it were upper-cased
// in ASCII, without the copy: only a to z fold, so a letter that Unicode
// would fold to one of the keyword's does not make a keyword.
TEST(StatementClassification, InAnyCaseIsTheTestOfTheTextUpperCasedInAscii)
{
    struct Case
    {
        QString text;
        bool modifying;
    };
    const QString seam(32762, QLatin1Char('x')); // blocks are read apart
    const QString longS(QChar(0x017F));          // Unicode folds it to s
    const QString dotlessI(QChar(0x0131));       // Unicode upper-cases it to I
    const Case cases[] = {
        {"SELECT last_update FROM t", true},
        {"insert into t values (1)", true},
        {"Alter Table t ADD b", true},
        {"SELECT 1 FROM t", false},
        {"SELECT updated FROM t", false},
        {"IN" + longS + "ERT INTO t VALUES (1)", false},
        {dotlessI + "nsert " + dotlessI + "nto t VALUES (1)", false},
        {seam + "uPdAtE t SET a = 1", true},
        {seam + "alter table", false},
        {seam + "alter table ", true},
        {"", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsModifyingStatementInAnyCase(c.text), c.modifying)
            << c.text.right(40).toStdString();
        EXPECT_EQ(IsModifyingStatement(AsciiUpperCase(c.text)), c.modifying)
            << c.text.right(40).toStdString();
    }
}

// A text of megabytes is tested a block at a time, with a turn of the window
// between blocks; the answer stays what it is without turns.
TEST(StatementClassification, EveryTestOfALongTextTurnsBetweenItsBlocks)
{
    QString text;
    for (int i = 0; text.size() < 1000000; ++i)
        text += QStringLiteral("SELECT %1 FROM sqlitex;\r\n").arg(i);
    using Test = bool (*)(const QString &, const std::function<void()> &);
    const std::pair<const char *, Test> tests[] = {
        {"IsModifyingStatement", IsModifyingStatement},
        {"IsModifyingStatementInAnyCase", IsModifyingStatementInAnyCase},
        {"MentionsSqliteTable", MentionsSqliteTable},
        {"HoldsSchemaChangeKeyword", HoldsSchemaChangeKeyword},
    };
    for (const auto &[name, test] : tests) {
        int turns = 0;
        EXPECT_FALSE(test(text, [&turns] { ++turns; })) << name;
        EXPECT_GE(turns, 10) << name;
        EXPECT_TRUE(test(text + " drop DROP sqlite_x ", [] {})) << name;
    }
}

TEST(StatementClassification, SqliteTablesCountAfterABlankOrALineBreak)
{
    struct Case
    {
        QString text;
        bool mentions;
    };
    const Case cases[] = {
        {"SELECT * FROM sqlite_master", true},
        {"SELECT * FROM SQLite_Schema", true},
        {"SELECT * FROM" + LineBreak + "sqlite_master", true},
        {"sqlite_master", false},
        {"SELECT * FROM\tsqlite_master", false},
        {"SELECT * FROM\nsqlite_master", false},
        {"SELECT * FROM\rsqlite_master", false},
        {"SELECT * FROM main.sqlite_master", false},
        {"SELECT * FROM sqlite", false},
        {"SELECT * FROM my_sqlite_t", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MentionsSqliteTable(c.text), c.mentions) << c.text.toStdString();
}

TEST(StatementClassification, AKeywordCountsWhereverItStandsInALongText)
{
    // Long texts are read a piece at a time: a keyword across the seam of
    // two pieces counts as anywhere else.
    for (const qsizetype filler : {32755, 32760, 32762, 32765, 32768, 65530, 65536, 98299}) {
        const QString head(filler, QLatin1Char('x'));
        for (const char *keyword : {"UPDATE ", "ALTER TABLE ", "DROP "}) {
            const QString text = head + QLatin1String(keyword) + QStringLiteral("t SET a = 1");
            EXPECT_TRUE(IsModifyingStatement(text)) << filler << keyword;
            EXPECT_EQ(HoldsSchemaChangeKeyword(text), QLatin1String(keyword) != "UPDATE ")
                << filler << keyword;
            EXPECT_FALSE(IsModifyingStatement(text.chopped(text.size() - filler - 3)));
        }
        EXPECT_TRUE(MentionsSqliteTable(head + " SQLITE_"));
        EXPECT_TRUE(MentionsSqliteTable(head + LineBreak + "Sqlite_"));
        EXPECT_FALSE(MentionsSqliteTable(head + " sqlite"));
        EXPECT_FALSE(MentionsSqliteTable(head + "\r"));
    }
}

TEST(QueryTimeText, ShowsMillisecondsBelowTenAsATextAndSecondsWithThreeDecimals)
{
    EXPECT_EQ(QueryTimeText(0.0042, u'.'), "< 10ms");
    EXPECT_EQ(QueryTimeText(0.0, u'.'), "< 10ms");
    EXPECT_EQ(QueryTimeText(0.01, u'.'), "0.010 s");
    EXPECT_EQ(QueryTimeText(12.3456, u'.'), "12.346 s");
    EXPECT_EQ(QueryTimeText(12.3456, u','), "12,346 s");
    EXPECT_EQ(QueryTimeText(0.0125, u'.'), "0.013 s");
    EXPECT_EQ(QueryTimeText(0.9999, u'.'), "1.000 s");
    EXPECT_EQ(QueryTimeText(1234.5, u','), "1234,500 s");
}

TEST(QueryTimeText, WholeMillisecondsNeedNoFloatingPoint)
{
    struct Case
    {
        qint64 ms;
        QChar separator;
        const char *expected;
    };
    const Case cases[] = {
        {0, u'.', "< 10ms"},     {4, u'.', "< 10ms"},       {9, u'.', "< 10ms"},
        {10, u'.', "0.010 s"},   {10, u',', "0,010 s"},     {999, u'.', "0.999 s"},
        {1000, u'.', "1.000 s"}, {12346, u',', "12,346 s"}, {1234567, u'.', "1234.567 s"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QueryTimeTextFromMs(c.ms, c.separator), c.expected) << c.ms;
}
