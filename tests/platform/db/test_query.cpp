/*
 * Checks how a query runs a text of several statements. Every statement runs in order, and the
 * last one with columns gives the rows. A failure stops the text with the engine's own message and
 * keeps what ran before it. The text itself is kept as lines, each ended by CR LF.
 */
#include "DbFixture.h"

#include "platform/core/Exception.h"

namespace {

// Opens the query and returns the message of the EDatabaseError it raises, or an empty string when
// the open succeeds; any other exception passes through.
QString OpenError(TLiteQuery &query)
{
    try {
        query.Open();
    } catch (const EDatabaseError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST_F(DbTest, TheLastStatementWithColumnsGivesTheRows)
{
    // Two statements give columns; the later SELECT wins over 'first', and the INSERT after it
    // still runs once the rows are read.
    auto query = Query("CREATE TABLE t(x);\r\n"
                       "INSERT INTO t VALUES (1), (2);\r\n"
                       "SELECT 'first' AS a;\r\n"
                       "SELECT x FROM t ORDER BY x;\r\n"
                       "INSERT INTO t VALUES (3);\r\n");
    ASSERT_EQ(query->FieldCount(), 1);
    EXPECT_EQ(query->Field(0)->FieldName(), "x");
    EXPECT_EQ(query->RecordCount(), 2); // read before the last INSERT ran
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 3);
}

TEST_F(DbTest, StatementsWithoutRowsRunAndTheOpenFails)
{
    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetSQLText("CREATE TABLE t(x); INSERT INTO t VALUES (1);\r\n-- the end");
    // No statement gives columns, and the trailing comment is no statement either, so the open
    // fails only after both statements have run.
    EXPECT_EQ(OpenError(query), "SQL statement doesn't return rows");
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 1);
    // Nothing is left pending: the table can be dropped at once.
    connection.ExecSQL("DROP TABLE t");
}

TEST_F(DbTest, AZeroRowSelectIsAResult)
{
    connection.ExecSQL("CREATE TABLE t(a INTEGER, b TEXT)");
    auto query = Query("SELECT * FROM t");
    EXPECT_TRUE(query->Active());
    EXPECT_EQ(query->FieldCount(), 2);
    EXPECT_EQ(query->RecordCount(), 0);
    // With no rows the record number is 0, and the cursor stands at both ends at once.
    EXPECT_EQ(query->RecNo(), 0);
    EXPECT_TRUE(query->Bof());
    EXPECT_TRUE(query->Eof());
}

TEST_F(DbTest, AFailureCarriesTheEngineTextAndEarlierStatementsStay)
{
    TLiteQuery query;
    query.SetConnection(&connection);
    // The second statement fails, so the third never runs: only t exists afterwards.
    query.SetSQLText("CREATE TABLE t(x); SELECT * FROM nowhere; CREATE TABLE u(y);");
    EXPECT_EQ(OpenError(query), "no such table: nowhere");
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.FieldCount(), 0);
    QStringList tables;
    connection.GetTableNames(tables);
    EXPECT_EQ(tables, QStringList({"t"}));

    // A syntax error comes back in the engine's words, quoting the token it stopped at.
    query.SetSQLText("SELEC 1");
    EXPECT_EQ(OpenError(query), "near \"SELEC\": syntax error");
}

TEST_F(DbTest, QueryWithoutConnectionOrClosedConnectionFails)
{
    TLiteQuery query;
    query.SetSQLText("SELECT 1");
    // The open fails both with no connection set and, below, after the connection is closed.
    EXPECT_THROW(query.Open(), EDatabaseError);
    query.SetConnection(&connection);
    connection.Close();
    EXPECT_THROW(query.Open(), EDatabaseError);
}

TEST(LiteQuery, SqlTextIsItsLinesEachEndedByCrLf)
{
    TLiteQuery query;
    // Lone LF, lone CR and CR LF all end a line; a final break leaves no empty last line.
    query.SetSQLText("SELECT 1\nFROM t\r\nWHERE x\rAND y\r\n");
    EXPECT_EQ(query.SQL(), QStringList({"SELECT 1", "FROM t", "WHERE x", "AND y"}));
    EXPECT_EQ(query.SQLText(), "SELECT 1\r\nFROM t\r\nWHERE x\r\nAND y\r\n");
    // The lines are edited in place, and SQLText is built from them again.
    query.SQL().clear();
    query.SQL().append("DROP TABLE x");
    EXPECT_EQ(query.SQLText(), "DROP TABLE x\r\n");
}

TEST_F(DbTest, AColonNeverStartsAParameter)
{
    // Both colons sit inside string literals, so they come back unchanged in the values.
    auto query = Query("SELECT ':name' AS a, 'x' || ':y' AS b", true);
    EXPECT_EQ(query->Field(0)->AsString(), ":name");
    EXPECT_EQ(query->Field(1)->AsString(), "x:y");
}

TEST_F(DbTest, QueryExecSQLRunsTheWholeText)
{
    TLiteQuery query;
    query.SetConnection(&connection);
    // ExecSQL runs every statement of the text, not only the first: the INSERT after CREATE TABLE
    // takes effect.
    query.SetSQLText("CREATE TABLE t(x);\r\nINSERT INTO t VALUES (7);");
    query.ExecSQL();
    EXPECT_EQ(Scalar("SELECT x FROM t").toLongLong(), 7);
}
