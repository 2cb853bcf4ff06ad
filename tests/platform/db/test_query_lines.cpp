/*
 * Checks how SetSQLText splits a text into lines. A line break outside quoted names becomes a CR
 * LF line end, while a break inside a double-quoted, bracketed or backtick-quoted name stays as it
 * is, so the name reaches the engine unchanged. Single-quoted literals are split like plain text.
 * Comments and doubled quote marks are tracked, so a quote mark inside them neither opens nor
 * closes a name. Later tests edit the lines in place and bind values as parameters instead of
 * writing them into the text.
 */
#include "DbFixture.h"

namespace {

// One text given to SetSQLText, with the SQLText expected back.
struct LinesCase
{
    const char *name;
    QString given;
    QString sqlText; // SQLText() afterwards
};

// Shows each case in test output by its name instead of its bytes.
void PrintTo(const LinesCase &c, std::ostream *os)
{
    *os << c.name;
}

class QueryLines : public ::testing::TestWithParam<LinesCase>
{
};

} // namespace

// The text is split into lines, each ended by CR LF, except where a break
// stands inside a quoted name: there it is part of the name.
TEST_P(QueryLines, BreaksInsideQuotedNamesStayAsTheyAre)
{
    const LinesCase &c = GetParam();
    TLiteQuery query;
    query.SetSQLText(c.given);
    EXPECT_EQ(query.SQLText(), c.sqlText);
    // The lines, asked for first, give the same text.
    TLiteQuery lines;
    lines.SetSQLText(c.given);
    QString joined;
    // Each line gets its CR LF back; a line holding a quoted name's break keeps that break inside
    // it, so the join matches SQLText.
    for (const QString &line : lines.SQL())
        joined += line + "\r\n";
    EXPECT_EQ(joined, c.sqlText);
}

// In DoubledQuoteInsideName, "a"" does not close the name, because a doubled quote stands for one
// quote mark: the LF after it stays, and only the LF after the real closing quote becomes CR LF.
// BreaksInLiterals shows that single-quoted literals, X'' blobs included, get CR LF like plain
// text. A name left open at the end keeps its break, and the text still ends with CR LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryLines,
    ::testing::Values(
        LinesCase{"OutsideQuotes", "SELECT 1\nFROM t\rWHERE x\r\nAND y\n",
                  "SELECT 1\r\nFROM t\r\nWHERE x\r\nAND y\r\n"},
        LinesCase{"LfInDoubleQuotes", "SELECT \"a\nb\"\nFROM t", "SELECT \"a\nb\"\r\nFROM t\r\n"},
        LinesCase{"CrInBrackets", "SELECT [a\rb]\rFROM t", "SELECT [a\rb]\r\nFROM t\r\n"},
        LinesCase{"CrLfInBackticks", "SELECT `a\r\nb`\nFROM t", "SELECT `a\r\nb`\r\nFROM t\r\n"},
        LinesCase{"BreaksInLiterals", "SELECT 'a\nb', 'c\rd', X'0\n0'",
                  "SELECT 'a\r\nb', 'c\r\nd', X'0\r\n0'\r\n"},
        LinesCase{"DoubledQuoteInsideName", "SELECT \"a\"\"\nb\"\nFROM t",
                  "SELECT \"a\"\"\nb\"\r\nFROM t\r\n"},
        LinesCase{"DoubledQuoteEndingName", "SELECT \"a\"\"\"\nFROM \"t\nu\"",
                  "SELECT \"a\"\"\"\r\nFROM \"t\nu\"\r\n"},
        LinesCase{"DoubledBacktickInsideName", "SELECT `a``\nb`", "SELECT `a``\nb`\r\n"},
        LinesCase{"DoubledApostropheInLiteral", "SELECT 'it''s\n', \"a\nb\"",
                  "SELECT 'it''s\r\n', \"a\nb\"\r\n"},
        LinesCase{"QuotesInsideBrackets", "SELECT [a\"'`\nb]\nFROM t",
                  "SELECT [a\"'`\nb]\r\nFROM t\r\n"},
        LinesCase{"QuotesInsideLiteral", "SELECT '\"[`'\nFROM \"t\nu\"",
                  "SELECT '\"[`'\r\nFROM \"t\nu\"\r\n"},
        LinesCase{"LineCommentWithQuotes", "-- it's \"x [y\nSELECT \"a\nb\"",
                  "-- it's \"x [y\r\nSELECT \"a\nb\"\r\n"},
        LinesCase{"LineCommentEndsAtALoneCr", "SELECT 1 -- it's\rFROM \"t\ru\"",
                  "SELECT 1 -- it's\r\nFROM \"t\ru\"\r\n"},
        LinesCase{"BlockCommentWithQuotes", "/* \"it's [ `\n*/ SELECT \"a\nb\"",
                  "/* \"it's [ `\r\n*/ SELECT \"a\nb\"\r\n"},
        LinesCase{"CommentMarksInsideQuotes", "SELECT '--', \"/*\n\", '*/'\nFROM [--\n]",
                  "SELECT '--', \"/*\n\", '*/'\r\nFROM [--\n]\r\n"},
        LinesCase{"MinusAndSlashAlone", "SELECT 4-1/2, \"a\nb\"", "SELECT 4-1/2, \"a\nb\"\r\n"},
        LinesCase{"NameRunningToTheEnd", "SELECT \"a\nb", "SELECT \"a\nb\r\n"},
        LinesCase{"NameAtTheEndOfTheText", "SELECT \"a\nb\"\n", "SELECT \"a\nb\"\r\n"},
        LinesCase{"EmptyText", "", ""},
        LinesCase{"EmptyLinesStay", "\r\nSELECT 1\r\n\r\n\n\rFROM t",
                  "\r\nSELECT 1\r\n\r\n\r\n\r\nFROM t\r\n"},
        LinesCase{"LoneCrAtTheEnd", "SELECT 1\r", "SELECT 1\r\n"},
        LinesCase{"EmptyLastLine", "SELECT 1\r\n\r\n", "SELECT 1\r\n\r\n"},
        LinesCase{"NameRunningToTheEndAfterCrLf", "SELECT 1\r\nFROM \"t\r\nu",
                  "SELECT 1\r\nFROM \"t\r\nu\r\n"},
        LinesCase{"CommentMarksAtTheEnd", "SELECT 1 -- x\nSELECT 2 /* y */ -",
                  "SELECT 1 -- x\r\nSELECT 2 /* y */ -\r\n"},
        LinesCase{"BlockCommentOverLines", "SELECT 1 /* a\r\nb */ \"c\nd\"",
                  "SELECT 1 /* a\r\nb */ \"c\nd\"\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LiteQuery, ALineMayHoldTheBreakOfAQuotedName)
{
    TLiteQuery query;
    query.SetSQLText("SELECT \"a\r\nb\", 'c\nd'\nFROM t");
    // The CR LF inside the double-quoted name stays within the first line, while the LF inside the
    // single-quoted literal splits it across two lines.
    EXPECT_EQ(query.SQL(), QStringList({"SELECT \"a\r\nb\", 'c", "d'", "FROM t"}));
}

TEST(LiteQuery, LinesChangedAfterTheTextWasReadGiveTheNewText)
{
    TLiteQuery query;
    query.SetSQLText("SELECT 1\r\nFROM t");
    EXPECT_EQ(query.SQLText(), "SELECT 1\r\nFROM t\r\n");
    // SQL() returns a reference to the lines, so edits through it change what SQLText gives
    // afterwards.
    QStringList &lines = query.SQL();
    EXPECT_EQ(lines, QStringList({"SELECT 1", "FROM t"}));
    // Asking for the lines changes nothing: SQLText reads the same before and after.
    EXPECT_EQ(query.SQLText(), "SELECT 1\r\nFROM t\r\n");
    lines[1] = "FROM u";
    EXPECT_EQ(query.SQLText(), "SELECT 1\r\nFROM u\r\n");
    lines << "WHERE x";
    EXPECT_EQ(query.SQLText(), "SELECT 1\r\nFROM u\r\nWHERE x\r\n");
    lines.clear();
    // Clearing every line gives an empty text, with no CR LF at all.
    EXPECT_EQ(query.SQLText(), "");
    query.SetSQLText("SELECT 2\n");
    EXPECT_EQ(query.SQLText(), "SELECT 2\r\n");
    // SetSQLText replaces the lines, and the const overload of SQL() gives the same lines as the
    // editable one.
    EXPECT_EQ(std::as_const(query).SQL(), QStringList{"SELECT 2"});
}

namespace {

class QueryNamesWithBreaks : public DbTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// Without the break the double-quoted word names no column, and the engine
// takes it for a string: the query would show the name in place of the value.
TEST_P(QueryNamesWithBreaks, ReachTheEngineAsTheDatabaseHoldsThem)
{
    // The parameter is the break placed between a and b in both column names. The first name is
    // double-quoted in CREATE TABLE; the second is bracketed and then reached with backticks. CR
    // LF and a lone LF separate the SELECT's own lines.
    const QString name = QStringLiteral("a%1b").arg(QString::fromLatin1(GetParam()));
    connection.ExecSQL(QStringLiteral("CREATE TABLE t(\"a%1b\" TEXT, [x%1y] INTEGER);"
                                      "INSERT INTO t VALUES ('value', 42);")
                           .arg(QString::fromLatin1(GetParam())));
    auto query = Query(QStringLiteral("SELECT \"%1\",\r\n`x%2y`\nFROM t")
                           .arg(name, QString::fromLatin1(GetParam())),
                       true);
    ASSERT_EQ(query->FieldCount(), 2);
    // The field name still holds the break, so the quoted name arrived unsplit.
    EXPECT_EQ(query->Field(0)->FieldName(), name);
    EXPECT_EQ(query->Field(0)->AsString(), "value");
    // The bracketed column, asked for in backticks, gives its integer as text.
    EXPECT_EQ(query->Field(1)->AsString(), "42");
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, QueryNamesWithBreaks, ::testing::Values("\n", "\r", "\r\n"), [](const auto &info) {
        // Names the cases by index, since the break characters cannot stand in a test name.
        return std::string(info.index == 0 ? "Lf" : info.index == 1 ? "Cr" : "CrLf");
    });

// SQL built around a name binds it: written into the text as a literal, its
// line breaks would become CR LF with the text's lines.
TEST_F(DbTest, ParamsAreBoundAtOpenAndAgainOnRefresh)
{
    // Two names that differ only in a lone LF against CR LF; binding has to keep them apart.
    connection.ExecSQL("CREATE TABLE n(name TEXT); INSERT INTO n VALUES ('t\nx'), ('t\r\nx');");
    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetReadOnly(true);
    query.SetSQLText("SELECT count(*), ?2\r\nFROM n WHERE name = ?1");
    // ?1 takes the first entry, the name with a lone LF, and ?2 takes the second, 7, which the
    // SELECT returns as a column.
    query.Params = {QString("t\nx"), 7};
    query.Open(TStatementScope::OneStatement);
    // Only the lone-LF row matches, so the bound value kept its LF even though the text's lines
    // end in CR LF.
    EXPECT_EQ(query.Field(0)->AsString(), "1");
    EXPECT_EQ(query.Field(1)->AsString(), "7");

    connection.ExecSQL("INSERT INTO n VALUES ('t\nx'), ('t\r\nx'), ('t\r\nx');");
    // Refresh binds the same values again: one more lone-LF row raises the count to 2, while the
    // two CR LF rows added do not count.
    query.Refresh();
    EXPECT_EQ(query.Field(0)->AsString(), "2");
    EXPECT_EQ(query.Field(1)->AsString(), "7");
}
