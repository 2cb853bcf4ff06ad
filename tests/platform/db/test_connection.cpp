#include "DbFixture.h"

#include "platform/core/Exception.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

namespace {

// Runs Open and returns the EDatabaseError message, or an empty string when Open succeeded;
// exceptions of other types pass through. It takes the connection by reference so a test can keep
// checking the same object after a failure.
QString OpenError(TLiteConnection &connection)
{
    try {
        connection.Open();
    } catch (const EDatabaseError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST_F(DbTest, OpeningSendsThePragmasAndRegistersUniNoCase)
{
    EXPECT_EQ(Scalar("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(Scalar("PRAGMA locking_mode").toString(), "normal");
    EXPECT_EQ(Scalar("PRAGMA synchronous").toLongLong(), 0);
    EXPECT_EQ(Scalar("PRAGMA busy_timeout").toLongLong(), 0);
    EXPECT_EQ(Scalar("PRAGMA read_uncommitted").toLongLong(), 0);
    EXPECT_EQ(Scalar("PRAGMA foreign_keys").toLongLong(), 1);

    // UniNoCase compares without case. The second check also needs full Unicode case folding,
    // where 'ß' must equal 'SS', so mapping single characters to upper or lower case would not be
    // enough.
    EXPECT_EQ(Scalar("SELECT 'abc' = 'ABC' COLLATE UniNoCase").toLongLong(), 1);
    EXPECT_EQ(
        Scalar(QString::fromUtf8("SELECT 'straße ä' = 'STRASSE Ä' COLLATE UniNoCase")).toLongLong(),
        1);
    EXPECT_EQ(Scalar("SELECT 'abc' = 'abd' COLLATE UniNoCase").toLongLong(), 0);
    connection.ExecSQL("CREATE TABLE n(x TEXT); INSERT INTO n VALUES ('b'), ('A'), ('a'), ('B');");
    // The inner ORDER BY sorts by UniNoCase first and by the raw binary x second, so each pair
    // that the collation calls equal comes capital first ('A' < 'a' in binary). The rows inserted
    // as b, A, a, B therefore come out as AaBb.
    auto sorted = Query("SELECT group_concat(x, '') FROM "
                        "(SELECT x FROM n ORDER BY x COLLATE UniNoCase, x)",
                        true);
    EXPECT_EQ(sorted->Field(0)->AsString(), "AaBb");
}

TEST_F(DbTest, EachJournalModeIsSentAsMapped)
{
    const std::pair<TLiteJournalMode, const char *> modes[] = {
        {TLiteJournalMode::jmDelete, "delete"},   {TLiteJournalMode::jmTruncate, "truncate"},
        {TLiteJournalMode::jmPersist, "persist"}, {TLiteJournalMode::jmMemory, "memory"},
        {TLiteJournalMode::jmOff, "off"},         {TLiteJournalMode::jmWAL, "wal"}};
    for (const auto &[mode, name] : modes) {
        TLiteConnection other;
        other.SetDatabase(folder.file(QStringLiteral("mode-%1.db3").arg(name)));
        other.Options.JournalMode = mode;
        other.Open();
        // query is declared after other, so it is destroyed first at the end of each iteration,
        // while the connection it points to still exists.
        TLiteQuery query;
        query.SetConnection(&other);
        query.SetSQLText("PRAGMA journal_mode");
        query.Open();
        EXPECT_EQ(query.Field(0)->AsString(), name);
    }
}

// Without ForceCreateDatabase, a path that does not exist fails with SQLite's own message and
// leaves no empty file behind. With it set, the file is created and AfterConnect runs.
TEST(LiteConnection, MissingFileIsCreatedOnlyWhileForceCreate)
{
    TestFolder folder;
    TLiteConnection connection;
    connection.SetDatabase(folder.file("missing.db3"));
    connection.Options.ForceCreateDatabase = false;
    EXPECT_EQ(OpenError(connection), "unable to open database file");
    EXPECT_FALSE(connection.Connected());
    EXPECT_FALSE(folder.exists("missing.db3"));

    connection.Options.ForceCreateDatabase = true;
    bool connected = false;
    // The handler records Connected() at the moment it runs, which shows that AfterConnect fires
    // after the connection already counts as open.
    connection.AfterConnect = [&] { connected = connection.Connected(); };
    connection.Open();
    EXPECT_TRUE(connected);
    EXPECT_TRUE(folder.exists("missing.db3"));
}

TEST(LiteConnection, TextFileThatIsNoDatabaseFailsAndStaysByteIdentical)
{
    TestFolder folder;
    // The file is plain text. Opening must fail without touching it: the bytes are compared whole,
    // and SQLite creates -wal and -shm files beside a database in WAL mode, so their absence shows
    // no journal setup reached this file.
    const QByteArray text = "Just some notes, not a database at all.\r\nSecond line.\r\n";
    folder.write("notes.db3", text);
    TLiteConnection connection;
    connection.SetDatabase(folder.file("notes.db3"));
    EXPECT_EQ(OpenError(connection), "file is not a database");
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(folder.read("notes.db3"), text);
    EXPECT_FALSE(folder.exists("notes.db3-wal"));
    EXPECT_FALSE(folder.exists("notes.db3-shm"));
}

TEST(LiteConnection, DatabaseLockedByAnotherConnectionFailsAtOnce)
{
    TestFolder folder;
    const QByteArray path = folder.file("locked.db3").toUtf8();
    sqlite3 *other = nullptr;
    // A raw sqlite3 handle creates the table and holds an EXCLUSIVE transaction with an insert
    // pending, so any other connection is refused even for reading until it commits.
    ASSERT_EQ(sqlite3_open(path.constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    TLiteConnection connection;
    connection.SetDatabase(folder.file("locked.db3"));
    QElapsedTimer clock;
    clock.start();
    // This is SQLite's busy message. The one-second bound checks that Open returns the error at
    // once instead of waiting for the lock.
    EXPECT_EQ(OpenError(connection), "database is locked");
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(connection.Connected());

    // The failed attempt left nothing open behind: once the lock is gone it opens.
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    connection.Open();
    EXPECT_TRUE(connection.Connected());
}

TEST(LiteConnection, EmptyDatabaseNameIsRefused)
{
    TLiteConnection connection;
    // A name that is empty or only blanks is refused with the connection's own message rather than
    // an SQLite one, so the name is trimmed before this check.
    EXPECT_EQ(OpenError(connection), "No database file name given.");
    connection.SetDatabase("   ");
    EXPECT_EQ(OpenError(connection), "No database file name given.");
    EXPECT_FALSE(connection.Connected());
}

TEST_F(DbTest, TransactionStateCommitAndRollback)
{
    connection.ExecSQL("CREATE TABLE t(x)");
    EXPECT_FALSE(connection.InTransaction());
    try {
        // Commit with no transaction open passes SQLite's error text through as an EDatabaseError.
        connection.Commit();
        FAIL() << "commit outside a transaction";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "cannot commit - no transaction is active");
    }

    connection.ExecSQL("BEGIN; INSERT INTO t VALUES (1);");
    // InTransaction turns true after a BEGIN sent through plain ExecSQL, so it follows the
    // engine's transaction state and not only transactions the connection started itself.
    EXPECT_TRUE(connection.InTransaction());
    connection.Rollback();
    EXPECT_FALSE(connection.InTransaction());
    // The rollback undoes the insert sent together with BEGIN, so the table is empty again.
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 0);

    connection.ExecSQL("BEGIN TRANSACTION; INSERT INTO t VALUES (2);");
    // The longer BEGIN TRANSACTION form is followed the same way; after Commit the row 2 stays and
    // the count is 1.
    connection.Commit();
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 1);
}

TEST_F(DbTest, ExecSQLRunsEveryStatementAndStopsAtTheFirstFailure)
{
    // CRLF line breaks and a trailing line holding only a comment are accepted. In the second call
    // the statements run one by one: row 2 is inserted and kept, the insert into the missing table
    // throws, and row 4 never runs, so the table holds 1,2 and the statements were not wrapped in
    // one transaction.
    connection.ExecSQL("CREATE TABLE t(x);\r\nINSERT INTO t VALUES (1);\r\n-- done\r\n");
    EXPECT_THROW(connection.ExecSQL("INSERT INTO t VALUES (2); INSERT INTO nope VALUES (3); "
                                    "INSERT INTO t VALUES (4);"),
                 EDatabaseError);
    EXPECT_EQ(Scalar("SELECT group_concat(x) FROM t").toString(), "1,2");
}

TEST_F(DbTest, TableNamesInBinaryOrderWithBracketsWhereNeeded)
{
    connection.ExecSQL("CREATE TABLE alpha(x); CREATE TABLE Zeta(x); CREATE TABLE Beta(x);"
                       "CREATE TABLE \"Order Details\"(x); CREATE TABLE [1st](x);"
                       "CREATE TABLE a_b2(x INTEGER PRIMARY KEY AUTOINCREMENT);"
                       "CREATE VIEW v AS SELECT 1; CREATE TEMP TABLE tmp(x);");
    QStringList names;
    // With both flags set, the list includes sqlite_sequence, which AUTOINCREMENT creates, but not
    // the view v or the temp table tmp. Names that are not plain identifiers come back in square
    // brackets, yet they are sorted on the bare name, so [Order Details] lands between Beta and
    // Zeta.
    connection.GetTableNames(names, true, true);
    // Ordered by the names themselves: digits, then capitals, then small letters.
    EXPECT_EQ(names, QStringList({"[1st]", "Beta", "[Order Details]", "Zeta", "a_b2", "alpha",
                                  "sqlite_sequence"}));
}

TEST_F(DbTest, FieldNamesOfATableAndAnUnknownTable)
{
    connection.ExecSQL("CREATE TABLE \"we\"\"ird\"(id INTEGER, \"first name\" TEXT, [from] INT)");
    QStringList names;
    // The table name holds a double quote and is passed unescaped, so GetFieldNames quotes it
    // itself. The column with a space comes back bracketed, while the keyword from comes back
    // bare.
    connection.GetFieldNames("we\"ird", names);
    EXPECT_EQ(names, QStringList({"id", "[first name]", "from"}));

    try {
        // The whole text is taken only as a table name: the lookup fails with no such table, and
        // the next call shows the real table still has its three columns.
        connection.GetFieldNames("t'); DROP TABLE \"we\"\"ird\"; --", names);
        FAIL() << "unknown table";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().startsWith("no such table"));
    }
    connection.GetFieldNames("we\"ird", names);
    EXPECT_EQ(names.size(), 3);
}

TEST_F(DbTest, ClosingTheConnectionClosesItsDataSets)
{
    connection.ExecSQL("CREATE TABLE t(x); INSERT INTO t VALUES (1);");
    auto query = Query("SELECT * FROM t");
    TLiteTable table;
    table.SetConnection(&connection);
    table.SetTableName("t");
    table.Open();
    int closed = 0;
    // The counters are attached after both datasets are open, so they count only the closes caused
    // by connection.Close.
    query->AfterClose = [&](TDataSet *) { ++closed; };
    table.AfterClose = [&](TDataSet *) { ++closed; };

    connection.Close();
    // Closing the connection closed both the query and the table view bound to it, firing each
    // AfterClose once.
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(query->Active());
    EXPECT_FALSE(table.Active());
    EXPECT_FALSE(connection.Connected());
    // The file is released: another handle can take an exclusive lock at once.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("test.db3").toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
}

TEST_F(DbTest, TheDatabaseCopyIsTakenWhileClosedAndRebuildsIndexesOnUniNoCase)
{
    connection.ExecSQL("CREATE TABLE n(x TEXT); CREATE INDEX nx ON n(x COLLATE UniNoCase);"
                       "INSERT INTO n VALUES ('b'), ('A');");
    connection.Close();

    // CopyDatabaseTo is called while the connection is closed and leaves it closed.
    connection.CopyDatabaseTo(folder.file("copy.db3"));

    EXPECT_FALSE(connection.Connected());
    TLiteConnection copy;
    copy.SetDatabase(folder.file("copy.db3"));
    copy.Open();
    TLiteQuery query;
    query.SetConnection(&copy);
    // INDEXED BY makes the statement fail outright if SQLite cannot use nx, so the match of 'a' to
    // 'A' comes from the UniNoCase index in the copy, read through a new connection with the
    // collation registered.
    query.SetSQLText("SELECT group_concat(x, '') FROM n INDEXED BY nx"
                     " WHERE x = 'a' COLLATE UniNoCase");
    query.Open();
    EXPECT_EQ(query.Field(0)->AsString(), "A");
}
