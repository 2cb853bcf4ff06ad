// The one reader and the one writer of files never open a file of the open
// database: opening and closing one would end the engine's locks on it, and
// a write would destroy it. A copy of the database is just another file.
#include "platform/core/OpenDatabaseFiles.h"
#include "platform/db/LiteConnection.h"
#include "platform/text/TextFile.h"
#include "support/DatabaseFileNames.h"
#include "support/SmallFileSystem.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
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
    const OfferedName offered = target.make(connection, database);
    const FileFacts before = FactsOf(offered.path);
    ASSERT_EQ(before.exists, target.exists) << offered.path.toStdString();
    const QStringList entries = Entries(folder.path());

    bool refused = false;
    try {
        door.use(offered.path);
    } catch (const EOpenDatabaseFile &e) {
        refused = true;
        const QString expected =
            QStringLiteral("%1 \"%2\". %3").arg(door.failure, offered.path, offered.refusal);
        EXPECT_EQ(e.Message().toStdString(), expected.toStdString());
    }
    EXPECT_EQ(refused, !offered.refusal.isEmpty());
    if (refused) {
        EXPECT_EQ(FactsOf(offered.path), before);
        EXPECT_EQ(Entries(folder.path()), entries);
    }
    EXPECT_TRUE(LocksKept(connection, offered.database, offered.schema));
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
    connection.ExecSQL(QStringLiteral("ATTACH '%1' AS other; PRAGMA other.journal_mode = DELETE;"
                                      "CREATE TABLE other.t(x);")
                           .arg(attached));
    const QString journal = attached + "-journal"; // not there between its writes
    EXPECT_THROW(WriteFileAtomically(attached, NewBytes), EOpenDatabaseFile);
    EXPECT_THROW(ReadFileBytes(attached), EOpenDatabaseFile);
    EXPECT_THROW(WriteFileAtomically(journal, NewBytes), EOpenDatabaseFile);
    EXPECT_FALSE(QFileInfo::exists(journal));
    connection.ExecSQL("DETACH other");
    EXPECT_NO_THROW(ReadFileBytes(attached));
    EXPECT_NO_THROW(WriteFileAtomically(journal, NewBytes));
    connection.Close();
    // Closed, the database is another file too.
    EXPECT_NO_THROW(WriteFileAtomically(database, NewBytes));
}

// However the database was opened, and however its folder is reached, the
// names the engine gives its files are refused before they are made.
struct Reach
{
    const char *name;
    // With "real/w.db3" made in `folder`: sets the name the database is opened
    // by, the folder through which the names are offered, and the database's
    // name as the engine gives it; false when it cannot be arranged here.
    std::function<bool(const TestFolder &folder, SmallFileSystem &mount, QString &open,
                       QString &offeredIn, QString &engineName)>
        arrange;
};

void PrintTo(const Reach &reach, std::ostream *out)
{
    *out << reach.name;
}

const Reach Reaches[] = {
    // The engine names its files after the file the link leads to.
    {"OpenedThroughALinkToTheFile",
     [](const TestFolder &folder, SmallFileSystem &, QString &open, QString &offeredIn,
        QString &engineName) {
         QDir().mkdir(folder.file("links"));
         open = folder.file("links/w.db3");
         offeredIn = folder.file("real");
         engineName = folder.file("real/w.db3");
         return QFile::link("../real/w.db3", open);
     }},
    {"OpenedThroughALinkedFolder",
     [](const TestFolder &folder, SmallFileSystem &, QString &open, QString &offeredIn,
        QString &engineName) {
         open = folder.file("linked/w.db3");
         offeredIn = folder.file("real");
         engineName = folder.file("real/w.db3");
         return QFile::link(folder.file("real"), folder.file("linked"));
     }},
    // A bind mount is no link: the engine keeps the name, the folder is the same.
    {"OpenedThroughABindMount",
     [](const TestFolder &folder, SmallFileSystem &mount, QString &open, QString &offeredIn,
        QString &engineName) {
         open = folder.file("bound/w.db3");
         offeredIn = folder.file("real");
         engineName = open;
         return mount.Bind(folder.file("real"), folder.file("bound"));
     }},
    {"OfferedThroughABindMount",
     [](const TestFolder &folder, SmallFileSystem &mount, QString &open, QString &offeredIn,
        QString &engineName) {
         open = folder.file("real/w.db3");
         offeredIn = folder.file("bound");
         engineName = open;
         return mount.Bind(folder.file("real"), folder.file("bound"));
     }},
};

class CompanionNames : public ::testing::TestWithParam<Reach>
{
};

TEST_P(CompanionNames, AreRefusedBeforeTheyAreMade)
{
    const Reach &reach = GetParam();
    TestFolder folder;
    QDir().mkdir(folder.file("real"));
    QString open, offeredIn, engineName;
    {
        SmallFileSystem mount; // unmounted before the folder goes
        if (!reach.arrange(folder, mount, open, offeredIn, engineName))
            GTEST_SKIP() << "cannot be arranged here: " << mount.error();
        TLiteConnection connection;
        connection.SetDatabase(open);
        connection.Open();
        connection.ExecSQL("PRAGMA journal_mode = DELETE; CREATE TABLE t(x);");
        for (const Door &door : Doors) {
            for (const char *suffix : {"-wal", "-shm", "-journal"}) {
                const QString offered = offeredIn + "/w.db3" + suffix;
                SCOPED_TRACE(door.name + std::string(" ") + offered.toStdString());
                ASSERT_FALSE(FactsOf(offered).exists);
                try {
                    door.use(offered);
                    ADD_FAILURE() << "taken";
                } catch (const EOpenDatabaseFile &e) {
                    EXPECT_EQ(e.Message().toStdString(),
                              QStringLiteral("%1 \"%2\". %3")
                                  .arg(door.failure, offered, RefusalOfItsFile(suffix, engineName))
                                  .toStdString());
                }
                EXPECT_FALSE(FactsOf(offered).exists);
            }
        }
        EXPECT_TRUE(LocksKept(connection, engineName));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, CompanionNames, ::testing::ValuesIn(Reaches),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
