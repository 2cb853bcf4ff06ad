/*
 * Checks that every call which builds SQL around a name runs only one statement: each entry of
 * Calls puts a name into SQL and runs it, and text after the first statement is refused with one
 * fixed message before any of it runs. The fixture makes table t with row 1 and table u with the
 * single row 'kept', so a second statement that got through would show as a missing, emptied or
 * changed u. Blanks, comments and extra semicolons after the statement are let through. A last
 * test shows that text the user writes, run without the one-statement scope, still runs every
 * statement.
 */
#include "DbFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/SqliteApi.h"
#include "platform/db/Statement.h"

#include <functional>

namespace {

// What a call made of: SQL built around a name, the name standing for one
// that the quoting let through as it is.
struct BuiltCall
{
    // Label printed beside a failed expectation, so the failing path can be told apart from the
    // others.
    const char *what;
    // Builds SQL from the name and runs it on the given connection; a refusal comes out as an
    // EDatabaseError.
    std::function<void(TLiteConnection &, const QString &name)> run;
};

class SingleStatement : public DbTest
{
protected:
    // Runs after the base setup, so each test starts from t holding id 1 and u holding 'kept'.
    void SetUp() override
    {
        DbTest::SetUp();
        connection.ExecSQL(
            "CREATE TABLE t(id INTEGER PRIMARY KEY, v); INSERT INTO t VALUES (1, 'a');"
            "CREATE TABLE u(w); INSERT INTO u VALUES ('kept');");
    }

    // Gives the message of an EDatabaseError thrown by the call, or an empty string when the call
    // returns; other exceptions are not caught and fail the test.
    std::string errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const EDatabaseError &e) {
            return e.Message().toStdString();
        }
        return std::string();
    }

    // True only while u holds exactly one row: a DELETE of u gives a count of 0.
    bool uIsThere() { return Scalar("SELECT count(*) FROM u").toLongLong() == 1; }
};

// Compared whole, so every path must raise this same message, not an engine syntax error.
const std::string Refused = "SQL text refused: it holds more than one statement.";

// Five entry points into the engine; the table opened by name takes no scope argument, so it must
// hold to one statement by itself.
const BuiltCall Calls[] = {
    {"a prepared statement",
     [](TLiteConnection &c, const QString &name) {
         Statement(c.Api(), c.Handle(), "SELECT * FROM " + name).RunToEnd();
     }},
    {"a query opened for one statement",
     [](TLiteConnection &c, const QString &name) {
         TLiteQuery query;
         query.SetConnection(&c);
         query.SetSQLText("SELECT * FROM " + name);
         query.Open(TStatementScope::OneStatement);
     }},
    {"a query executed for one statement",
     [](TLiteConnection &c, const QString &name) {
         TLiteQuery query;
         query.SetConnection(&c);
         // The text is set through the SQL() line list rather than SetSQLText, so that path is
         // checked too.
         query.SQL() = QStringList{"DELETE FROM " + name};
         query.ExecSQL(TStatementScope::OneStatement);
     }},
    {"a connection's text for one statement",
     [](TLiteConnection &c, const QString &name) {
         // Writes into t and only reads the named table, so a name that passes leaves u untouched.
         c.ExecSQL("INSERT INTO t(v) SELECT v FROM " + name, TStatementScope::OneStatement);
     }},
    {"a table opened by name",
     [](TLiteConnection &c, const QString &name) {
         TLiteTable table;
         table.SetConnection(&c);
         table.SetTableName(name);
         table.Open();
     }},
};

} // namespace

TEST_F(SingleStatement, TextAfterTheFirstStatementIsRefusedBeforeAnythingRuns)
{
    // Each name starts with the valid table t, then a second statement after a tab, space or CRLF;
    // the last is not SQL at all, and the expected message shows the refusal comes before any
    // error it would raise.
    const char *names[] = {
        "t;DELETE\tFROM\tu",
        "t; DROP TABLE u",
        "t;\r\nUPDATE u SET w = 'changed' -- the rest",
        "t; not even SQL",
    };
    for (const BuiltCall &call : Calls) {
        for (const char *name : names) {
            EXPECT_EQ(errorOf([&] { call.run(connection, name); }), Refused)
                << call.what << ": " << name;
            ASSERT_TRUE(uIsThere()) << call.what << ": " << name;
            EXPECT_EQ(Scalar("SELECT w FROM u").toString(), "kept");
        }
    }
}

TEST_F(SingleStatement, OneStatementWithASemicolonBlanksOrCommentsAfterItRuns)
{
    // With these names the executed DELETE empties t, and the later INSERT ... SELECT from an
    // empty t still succeeds.
    const char *names[] = {"t", "t;", "t ;  ", "t; -- note\r\n", "t /* a */ ; /* b */", "t;;"};
    for (const BuiltCall &call : Calls)
        for (const char *name : names)
            EXPECT_EQ(errorOf([&] { call.run(connection, name); }), "")
                << call.what << ": " << name;
}

TEST_F(SingleStatement, TheUsersOwnTextStillRunsEveryStatement)
{
    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetSQLText("INSERT INTO u VALUES ('second'); SELECT w FROM u ORDER BY w;");
    // The INSERT runs first, so the SELECT sees two rows in u.
    query.Open();
    EXPECT_EQ(query.RecordCount(), 2);
    query.Close();
    query.SetSQLText("DELETE FROM u WHERE w = 'second'; INSERT INTO t(v) VALUES ('b');");
    query.ExecSQL();
    // The INSERT of the last ExecSQL gave t id 2, which becomes 'c'; id 1 goes from 'a' to 'd',
    // giving "d,c".
    connection.ExecSQL("UPDATE t SET v = 'c' WHERE id = 2; UPDATE t SET v = 'd' WHERE id = 1");
    EXPECT_EQ(Scalar("SELECT group_concat(v) FROM (SELECT v FROM t ORDER BY id)").toString(),
              "d,c");
    // The DELETE in the second text removed 'second', so u is back to one row.
    EXPECT_TRUE(uIsThere());
    // A query opened once for one statement opens the user's text in full again.
    query.SetSQLText("SELECT 1;");
    query.Open(TStatementScope::OneStatement);
    query.Close();
    query.SetSQLText("SELECT 1; SELECT 2 AS two");
    // Opened in full again, the query takes the last statement's fields, so field 0 is "two".
    query.Open();
    EXPECT_EQ(query.Field(0)->FieldName(), "two");
}
