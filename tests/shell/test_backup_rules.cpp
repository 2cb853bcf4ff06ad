#include "platform/core/Exception.h"
#include "shell/BackupRules.h"
#include "support/TestFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct NamesCase
{
    const char *database;
    const char *copy;
    const char *archive;
};

const QDateTime At(QDate(2024, 3, 12), QTime(9, 5, 7));

} // namespace

TEST(BackupFileNames, TableOfDatabasePaths)
{
    const NamesCase cases[] = {
        {"D:\\work\\shop.sqlite", "shop(2024-03-12_090507).db3", "shop(2024-03-12_090507).zip"},
        {"/home/u/shop.sqlite", "shop(2024-03-12_090507).db3", "shop(2024-03-12_090507).zip"},
        {"notes.old.db", "notes.old(2024-03-12_090507).db3", "notes.old(2024-03-12_090507).zip"},
        {"/data/plain", "plain(2024-03-12_090507).db3", "plain(2024-03-12_090507).zip"},
        {"SQLite-Corvanedb.db3", "SQLite-Corvanedb(2024-03-12_090507).db3",
         "SQLite-Corvanedb(2024-03-12_090507).zip"},
        // A dot in a folder is not an extension.
        {"/data/v1.2/plain", "plain(2024-03-12_090507).db3", "plain(2024-03-12_090507).zip"},
        {"C:\\v1.2\\Käse", "Käse(2024-03-12_090507).db3", "Käse(2024-03-12_090507).zip"},
    };
    for (const NamesCase &c : cases) {
        const BackupNames names = BackupFileNames(QString::fromUtf8(c.database), At);
        EXPECT_EQ(names.copyName, QString::fromUtf8(c.copy)) << c.database;
        EXPECT_EQ(names.archiveName, QString::fromUtf8(c.archive)) << c.database;
    }
}

TEST(BackupFileNames, TimeStampUsesTwoDigitsAndTheTwentyFourHourClock)
{
    const BackupNames names =
        BackupFileNames("a.db", QDateTime(QDate(987, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(names.copyName, "a(0987-12-31_235958).db3");
}

TEST(BackupClock, AFixedClockStampsAndTheSystemClockReturns)
{
    SetBackupClock([] { return At; });
    EXPECT_EQ(BackupClockNow(), At);
    SetBackupClock(nullptr);
    EXPECT_LE(qAbs(BackupClockNow().secsTo(QDateTime::currentDateTime())), 1);
}

TEST(CopyFileKeepingTime, KeepsTheSourcesLastWriteTime)
{
    TestFolder folder;
    folder.write("db.sqlite", "content");
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 6));
    {
        QFile file(folder.file("db.sqlite"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }

    CopyFileKeepingTime(folder.file("db.sqlite"), folder.file("copy.db3"));

    EXPECT_EQ(folder.read("copy.db3"), "content");
    EXPECT_EQ(QFileInfo(folder.file("copy.db3")).lastModified(), old);
}

TEST(CopyFileKeepingTime, RefusesToOverwriteAndFailsForAMissingSource)
{
    TestFolder folder;
    folder.write("db.sqlite", "new");
    folder.write("copy.db3", "existing");

    try {
        CopyFileKeepingTime(folder.file("db.sqlite"), folder.file("copy.db3"));
        ADD_FAILURE() << "an existing copy was overwritten";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.Message(), "File exists");
    }
    EXPECT_EQ(folder.read("copy.db3"), "existing");

    EXPECT_THROW(CopyFileKeepingTime(folder.file("absent"), folder.file("c2.db3")), EFileError);
    EXPECT_FALSE(folder.exists("c2.db3"));
}
