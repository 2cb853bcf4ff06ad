#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

class TLiteConnection;

// What a row offers a command, and what must come of it.
struct OfferedName
{
    QString path;
    // What the refusal says after the path; empty for a name that is read
    // and written as any file.
    QString refusal;
    // The database the name belongs to, as the engine names it, and its
    // schema on the connection: its locks must hold whatever the command did.
    QString database;
    QString schema = QStringLiteral("main");
};

// A name under which a test offers a file to a command that reads or writes
// it: one of the open databases' own files under some name, a name the
// engine would give one of them that is not there yet, or a file that is
// just another file (a copy of the database).
struct DatabaseFileName
{
    const char *name;
    // Whether a file is there under the name (links followed) when offered.
    bool exists;
    // Makes the name beside `database`, open through `connection` with a
    // write-ahead log; the rows turn the journal mode as they need it.
    std::function<OfferedName(TLiteConnection &connection, const QString &database)> make;
};

inline void PrintTo(const DatabaseFileName &name, std::ostream *out)
{
    *out << name.name;
}

// For the main database and one attached beside it: the database, its
// "-wal", "-shm" and "-journal" there and not yet made, the main one's
// companion names reached through a linked folder, through ".." and through
// a link that leads to a name not yet made; a symbolic and a hard link to the
// main one; and as other files, copies under its name, one in another folder
// and one named as another database's journal.
const std::vector<DatabaseFileName> &DatabaseFileNames();

// The reasons of a refusal, after the path.
QString RefusalOfTheDatabase(const QString &database);
QString RefusalOfItsFile(const char *suffix, const QString &database);

// Facts of a file read by stat alone, which opens nothing: whether a write
// went there.
struct FileFacts
{
    bool exists = false;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileFacts &) const = default;
};
FileFacts FactsOf(const QString &path);

// Whether the engine of `connection` still holds its locks on `database`,
// open there as `schema`: another program adds a row and ends, this one adds
// 100, another program adds one more. With the locks lost the first program
// takes itself for the last one on the database and deletes its log, and the
// 100 rows written into that deleted log are lost. Succeeds when the last
// program saw all 102 rows.
::testing::AssertionResult LocksKept(TLiteConnection &connection, const QString &database,
                                     const QString &schema = QStringLiteral("main"));
