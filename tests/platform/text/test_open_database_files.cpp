// The one reader and the one writer of files never open a file of the open
// database: opening and closing one would end the engine's locks on it, and
// a write would destroy it. A copy of the database is just another file.
#include "platform/core/OpenDatabaseFiles.h"
#include "platform/db/LiteConnection.h"
#include "platform/text/TextFile.h"
#include "support/DatabaseFileNames.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray NewBytes = "written by the test";

struct Door
{
    const char *name;
    const char *failure; // how the refusal's message starts
    std::function<void(const QString &path)> use;
};

void PrintTo(const Door &door, std::ostream *out)
{
    *out << door.name;
}

const Door Doors[] = {
    {"Read", "Cannot open file", [](const QString &path) { ReadFileBytes(path); }},
    {"Write", "Cannot create file",
     [](const QString &path) { WriteFileAtomically(path, NewBytes); }},
};

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                  QDir::Name);
}

// What the refusal says the file is: the database itself or one of its files.
QString ReasonFor(const QString &target, const QString &database)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        if (target == database + suffix)
            return QStringLiteral("It is the \"%1\" file of the open database \"%2\".")
                .arg(suffix, database);
    return QStringLiteral("It is the open database \"%1\".").arg(database);
}

class FileOfTheOpenDatabase : public ::testing::TestWithParam<std::tuple<Door, DatabaseFileName>>
{
};

TEST_P(FileOfTheOpenDatabase, IsRefusedUnopenedAndACopyIsTakenAsToday)
{
    const auto &[door, target] = GetParam();
    TestFolder folder;
    const QString database = folder.file("shared.db3");
    TLiteConnection connection;
    connection.SetDatabase(database);
    connection.Open();
    connection.ExecSQL("CREATE TABLE t(x); INSERT INTO t VALUES (1);");
    const QString path = target.make(connection, database);
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    const FileFacts before = FactsOf(path);
    const QStringList entries = Entries(folder.path());

    bool refused = false;
    try {
        door.use(path);
    } catch (const EOpenDatabaseFile &e) {
        refused = true;
        const QString expected =
            QStringLiteral("%1 \"%2\". %3").arg(door.failure, path, ReasonFor(path, database));
        EXPECT_EQ(e.Message().toStdString(), expected.toStdString());
    }
    EXPECT_EQ(refused, target.isDatabaseFile);
    if (target.isDatabaseFile) {
        EXPECT_EQ(FactsOf(path), before);
        EXPECT_EQ(Entries(folder.path()), entries);
    }
    EXPECT_TRUE(LocksKept(connection, database));
}

INSTANTIATE_TEST_SUITE_P(EveryName, FileOfTheOpenDatabase,
                         ::testing::Combine(::testing::ValuesIn(Doors),
                                            ::testing::ValuesIn(DatabaseFileNames())),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// A database attached by the user's SQL is the engine's as well; one that has
// been detached again is another file.
TEST(FileOfTheOpenDatabase, AnAttachedDatabaseIsRefusedWhileAttached)
{
    TestFolder folder;
    const QString database = folder.file("main.db3");
    const QString attached = folder.file("other.db3");
    TLiteConnection connection;
    connection.SetDatabase(database);
    connection.Open();
    connection.ExecSQL(
        QStringLiteral("ATTACH '%1' AS other; CREATE TABLE other.t(x);").arg(attached));
    EXPECT_THROW(WriteFileAtomically(attached, NewBytes), EOpenDatabaseFile);
    EXPECT_THROW(ReadFileBytes(attached), EOpenDatabaseFile);
    connection.ExecSQL("DETACH other");
    EXPECT_NO_THROW(ReadFileBytes(attached));
    connection.Close();
    // Closed, the database is another file too.
    EXPECT_NO_THROW(WriteFileAtomically(database, NewBytes));
}

} // namespace
