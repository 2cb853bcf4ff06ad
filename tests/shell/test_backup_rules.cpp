/*
 * Tests the backup helpers without the main window: names derived from a database path and a time
 * stamp, the replaceable clock those names read, and copying a database file to a new path. The
 * copy tests build real files with sqlite3 and check the copy's rows and modification time. A
 * failed copy must report the exception message and leave neither a partial copy nor a newly
 * created source file.
 */
#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "shell/BackupRules.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

struct NamesCase
{
    const char *database;
    const char *copy;
    const char *archive;
};

// Stamp for every name row; in names it appears as (yyyy-MM-dd_HHmmss).
const QDateTime At(QDate(2024, 3, 12), QTime(9, 5, 7));

} // namespace

TEST(BackupFileNames, TableOfDatabasePaths)
{
    // The base name is the text after the last slash or backslash with only its last extension
    // dropped. A name with no dot keeps all of it, and the stamp plus .db3 or .zip follows.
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
    // A three-digit year is padded to four digits and hour 23 stays 23.
    const BackupNames names =
        BackupFileNames("a.db", QDateTime(QDate(987, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(names.copyName, "a(0987-12-31_235958).db3");
}

TEST(BackupClock, AFixedClockStampsAndTheSystemClockReturns)
{
    SetBackupClock([] { return At; });
    EXPECT_EQ(BackupClockNow(), At);
    SetBackupClock(nullptr);
    // A null function restores the system clock; one second of tolerance covers a second boundary
    // between the two readings.
    EXPECT_LE(qAbs(BackupClockNow().secsTo(QDateTime::currentDateTime())), 1);
}

namespace {

// A database file with one table and `rows` rows of `rowBytes` each.
void MakeDatabase(const QString &path, int rows = 1, int rowBytes = 8)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The recursive CTE counts i up from 1 to rows and inserts one zeroblob of rowBytes per value;
    // the seed row is inserted even when rows is below 1.
    const QByteArray sql = QStringLiteral("CREATE TABLE T(a BLOB);"
                                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1"
                                          " FROM n WHERE i < %1)"
                                          " INSERT INTO T SELECT zeroblob(%2) FROM n;")
                               .arg(rows)
                               .arg(rowBytes)
                               .toUtf8();
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QString RowCount(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    QString count = "<none>";
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        count = QString::number(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Returns the exception's message, or an empty string when the copy succeeds.
QString CopyFailure(const TLiteConnection &connection, const QString &to)
{
    try {
        CopyDatabaseKeepingTime(connection, to);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(CopyDatabaseKeepingTime, CopiesTheDatabaseWithItsLastWriteTime)
{
    TestFolder folder;
    MakeDatabase(folder.file("db.sqlite"), 3);
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 6));
    {
        // Closed at the end of this scope, so the stamp is set before the copy reads the file.
        QFile file(folder.file("db.sqlite"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    TLiteConnection connection;
    connection.SetDatabase(folder.file("db.sqlite"));

    CopyDatabaseKeepingTime(connection, folder.file("copy.db3"));

    EXPECT_EQ(RowCount(folder.file("copy.db3")), "3");
    // The copy carries the source's modification time, not the time it was written.
    EXPECT_EQ(QFileInfo(folder.file("copy.db3")).lastModified(), old);
}

TEST(CopyDatabaseKeepingTime, RefusesToOverwriteAndLeavesNoPartOfAFailedCopy)
{
    TestFolder folder;
    // 64 rows of 4096 bytes give about 256 KiB of data, more than the 64 KiB limit below, so that
    // copy fails part way.
    MakeDatabase(folder.file("db.sqlite"), 64, 4096);
    folder.write("copy.db3", "existing");
    TLiteConnection connection;
    connection.SetDatabase(folder.file("db.sqlite"));

    EXPECT_EQ(CopyFailure(connection, folder.file("copy.db3")), "File exists");
    EXPECT_EQ(folder.read("copy.db3"), "existing");

    {
        // The size limit holds only within this scope.
        const FileSizeLimit fullDisk(64 * 1024);
        EXPECT_FALSE(CopyFailure(connection, folder.file("full.db3")).isEmpty());
    }
    // Only the two earlier files remain, so the failed copy left no partial file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"copy.db3", "db.sqlite"}));

    TLiteConnection missing;
    missing.SetDatabase(folder.file("absent.sqlite"));
    // A missing source fails with the SQLite open error and creates neither the copy nor the
    // source.
    EXPECT_EQ(CopyFailure(missing, folder.file("c2.db3")), "unable to open database file");
    EXPECT_FALSE(folder.exists("c2.db3"));
    EXPECT_FALSE(folder.exists("absent.sqlite"));
}
