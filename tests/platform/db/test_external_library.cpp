/*
 * Tests that a connection with Options.Direct off loads the SQLite engine from the library file
 * set by SetClientLibrary. It also checks that opening fails with that path in the message when
 * the file is missing or cannot be loaded. The working test copies the engine this program is
 * linked with into a temporary folder and opens through the copy. On it, it runs a blob round trip
 * and the UniNoCase collation.
 */
#include "DbFixture.h"

#include "platform/core/Exception.h"

#include <QFile>

#include <dlfcn.h>
#include <sqlite3.h>

namespace {

// The file of the engine this test program is linked with.
QString SystemLibraryPath()
{
    // dladdr finds the loaded object that holds the address of sqlite3_libversion. It returns 0
    // when no object does, and the empty result then fails the ASSERT in the caller.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&sqlite3_libversion), &info) == 0 || !info.dli_fname)
        return QString();
    return QFile::decodeName(info.dli_fname);
}

} // namespace

TEST(ExternalLibrary, AConnectionRunsOnACopyOfTheLibraryBesideTheProgram)
{
    TestFolder folder;
    const QString system = SystemLibraryPath();
    ASSERT_FALSE(system.isEmpty());
    ASSERT_TRUE(QFile::copy(system, folder.file("libsqlite3.so")));

    TLiteConnection connection;
    connection.Options.Direct = false;
    connection.SetClientLibrary(folder.file("libsqlite3.so"));
    connection.SetDatabase(folder.file("external.db3"));
    connection.Open();
    // The copy is what runs: it is loaded now.
    void *loaded =
        dlopen(QFile::encodeName(folder.file("libsqlite3.so")).constData(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only if the file is already loaded and never loads it; dlclose
    // then drops the extra reference that dlopen took.
    ASSERT_NE(loaded, nullptr);
    dlclose(loaded);
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, b BLOB);"
                       "INSERT INTO t(b) VALUES (x'00ff10');");

    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetSQLText("SELECT id, b, 'abc' = 'ABC' COLLATE UniNoCase AS same FROM t");
    query.Open();
    // The query mixes table columns with the computed column same and must still be editable.
    // Writing two bytes that start with a zero checks that the blob is not cut at a NUL on the way
    // through the copy.
    ASSERT_TRUE(query.CanModify());
    EXPECT_EQ(query.FieldByName("b")->AsBytes(), QByteArray::fromHex("00ff10"));
    EXPECT_EQ(query.FieldByName("same")->AsInteger(), 1);
    query.Edit();
    query.FieldByName("b")->SetAsBytes(QByteArray("\0\1", 2));
    query.Post();
    EXPECT_EQ(query.FieldByName("b")->AsBytes(), QByteArray("\0\1", 2));
    // Post left no transaction open on the external engine.
    EXPECT_FALSE(connection.InTransaction());
    connection.Close();
}

TEST(ExternalLibrary, AMissingOrBrokenLibraryIsNamedInTheError)
{
    TestFolder folder;
    TLiteConnection connection;
    connection.Options.Direct = false;
    connection.SetDatabase(folder.file("x.db3"));
    connection.SetClientLibrary(folder.file("libsqlite3.so"));
    try {
        connection.Open();
        FAIL() << "missing library";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains(folder.file("libsqlite3.so"))) << e.what();
    }
    // The same connection is tried again after the first failure; a plain text file must also fail
    // to load, with its path named.
    folder.write("libsqlite3.so", "not a library");
    try {
        connection.Open();
        FAIL() << "broken library";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains(folder.file("libsqlite3.so"))) << e.what();
    }
    EXPECT_FALSE(connection.Connected());
    EXPECT_FALSE(folder.exists("x.db3"));
}
