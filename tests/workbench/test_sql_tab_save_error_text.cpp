/*
 * Checks how SQLTabSaveErrorText turns the list of failed saves of the nine SQL tab files into one
 * message. Failures are built as the file writer words them, a path and "Cannot <step> file
 * "<path>". <reason>", using the real tab file names. A single failure is expected to pass through
 * whole. Several failures are expected to be grouped by step and reason in the order each group
 * first appeared, naming the shared folder once and joining the bare file names. When the folders
 * differ, the full paths are kept instead.
 */
#include "workbench/SqlTabFiles.h"
#include "workbench/SqlTabNames.h"

#include <gtest/gtest.h>

namespace {

const QString Folder = QStringLiteral("/opt/sqlc/SQLtabs");
// A folder with spaces and extra segments, to show the folder is printed once and in full no
// matter how long it is.
const QString LongFolder =
    QStringLiteral("/home/someone/Applications/SQLite-Corvanedb 2026-12 portable/SQLtabs");
const QString NoSpace = QStringLiteral("No space left on device");
const QString IsFolder = QStringLiteral("Is a directory");

QString Name(int index)
{
    // Index 0–7 gives "SQLite-Corvanedb-1.sql" to "-8.sql", and 8 gives the Repository file.
    return SQLTabFileName(QStringLiteral("SQLite-Corvanedb"), index);
}

// A failure as the file writer words it.
SQLTabSaveFailure Failed(const QString &folder, int index, const QString &step,
                         const QString &reason)
{
    const QString path = folder + '/' + Name(index);
    // Example: folder "/opt/sqlc/SQLtabs", index 2, "write" and NoSpace give the path
    // ".../SQLite-Corvanedb-3.sql" and the message Cannot write file
    // "/opt/sqlc/SQLtabs/SQLite-Corvanedb-3.sql". No space left on device.
    return {path, QStringLiteral("Cannot %1 file \"%2\". %3").arg(step, path, reason)};
}

QList<SQLTabSaveFailure> AllNine(const QString &folder)
{
    QList<SQLTabSaveFailure> failures;
    // Indices 0 to 8 cover the eight SQL tabs and the Repository.
    for (int i = 0; i < 9; ++i)
        failures << Failed(folder, i, "write", NoSpace);
    return failures;
}

// The nine names, joined by ", " in tab order as the grouped message lists them.
const QString AllNineNames = QStringLiteral(
    "SQLite-Corvanedb-1.sql, SQLite-Corvanedb-2.sql, SQLite-Corvanedb-3.sql, "
    "SQLite-Corvanedb-4.sql, SQLite-Corvanedb-5.sql, SQLite-Corvanedb-6.sql, "
    "SQLite-Corvanedb-7.sql, SQLite-Corvanedb-8.sql, SQLite-CorvanedbRepository.sql");

} // namespace

TEST(SqlTabSaveErrorText, EachReasonOnceWithTheNamesOfTheFilesThatFailedForIt)
{
    const struct
    {
        const char *what;
        QList<SQLTabSaveFailure> failures;
        QString text;
    } cases[] = {
        {"one file: its message as the writer gave it",
         {Failed(Folder, 2, "write", NoSpace)},
         "Error on saving SQL:\r\n"
         "Cannot write file \"/opt/sqlc/SQLtabs/SQLite-Corvanedb-3.sql\". " +
             NoSpace},
        {"all nine for one reason", AllNine(Folder),
         "Error on saving SQL:\r\n"
         "Folder: \"/opt/sqlc/SQLtabs\"\r\n"
         "Cannot write file. No space left on device:\r\n" +
             AllNineNames},
        {"a long folder is named once", AllNine(LongFolder),
         "Error on saving SQL:\r\n"
         "Folder: \"" +
             LongFolder +
             "\"\r\n"
             "Cannot write file. No space left on device:\r\n" +
             AllNineNames},
        {"two reasons, in the order they first came",
         {Failed(Folder, 0, "write", NoSpace), Failed(Folder, 1, "create", IsFolder),
          Failed(Folder, 4, "write", NoSpace), Failed(Folder, 8, "create", IsFolder)},
         "Error on saving SQL:\r\n"
         "Folder: \"/opt/sqlc/SQLtabs\"\r\n"
         "Cannot write file. No space left on device:\r\n"
         "SQLite-Corvanedb-1.sql, SQLite-Corvanedb-5.sql\r\n"
         "Cannot create file. Is a directory:\r\n"
         "SQLite-Corvanedb-2.sql, SQLite-CorvanedbRepository.sql"},
        {"one step, two reasons",
         {Failed(Folder, 0, "write", NoSpace), Failed(Folder, 1, "write", "File too large")},
         "Error on saving SQL:\r\n"
         "Folder: \"/opt/sqlc/SQLtabs\"\r\n"
         "Cannot write file. No space left on device:\r\n"
         "SQLite-Corvanedb-1.sql\r\n"
         "Cannot write file. File too large:\r\n"
         "SQLite-Corvanedb-2.sql"},
        {"a message that names no file is the reason as it stands",
         {{Folder + "/" + Name(0), "Disk quota exceeded"},
          {Folder + "/" + Name(1), "Disk quota exceeded"}},
         "Error on saving SQL:\r\n"
         "Folder: \"/opt/sqlc/SQLtabs\"\r\n"
         "Disk quota exceeded:\r\n"
         "SQLite-Corvanedb-1.sql, SQLite-Corvanedb-2.sql"},
        {"files in two folders keep their paths",
         {Failed(Folder, 0, "write", NoSpace), Failed("/srv/other", 1, "write", NoSpace)},
         "Error on saving SQL:\r\n"
         "Cannot write file. No space left on device:\r\n"
         "/opt/sqlc/SQLtabs/SQLite-Corvanedb-1.sql, /srv/other/SQLite-Corvanedb-2.sql"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SQLTabSaveErrorText(c.failures).toStdString(), c.text.toStdString()) << c.what;
}
