#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

class TLiteConnection;

// A name under which a test offers a file to a command that reads or writes
// it: one of the open database's own files under some name, or a copy of the
// database, which is just another file.
struct DatabaseFileName
{
    const char *name;
    // False for the copy: read and written as any file.
    bool isDatabaseFile;
    // Makes the name beside `database`, open through `connection` with a
    // write-ahead log; the "-journal" row first turns it to a persisted
    // rollback journal, so that the file is there.
    std::function<QString(TLiteConnection &connection, const QString &database)> make;
};

inline void PrintTo(const DatabaseFileName &name, std::ostream *out)
{
    *out << name.name;
}

// The database, its "-wal", "-shm" and "-journal", a symbolic link and a hard
// link to it, and a copy of it.
const std::vector<DatabaseFileName> &DatabaseFileNames();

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

// Whether the engine of `connection` still holds its locks on `database`:
// another program adds a row and ends, this one adds 100, another program adds
// one more. With the locks lost the first program takes itself for the last
// one on the database and deletes its log, and the 100 rows written into that
// deleted log are lost. Succeeds when the last program saw all 102 rows.
::testing::AssertionResult LocksKept(TLiteConnection &connection, const QString &database);
