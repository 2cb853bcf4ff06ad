#pragma once

#include "platform/core/Exception.h"

#include <QString>
#include <QStringList>

#include <functional>

// The files of the databases the engine has open: each main file and the
// "-wal", "-shm" and "-journal" files beside it. Only the engine opens them.
//
// Its locks belong to the process and the file, not to a descriptor: closing
// any other descriptor of such a file (a read of it, a write over it) ends
// every lock the engine holds there. Another program then takes itself for
// the last one on the database, checks the log into the file and deletes it
// while this one still writes into it, and what is written from then on is
// lost. A write over them destroys the database outright. So a file named by
// the user is compared with them, by device and inode with links followed,
// before anything opens it; the comparison itself opens nothing.
//
// The engine also makes the "-journal", "-wal" and "-shm" files itself when it
// needs them, and takes over whatever stands under such a name: it plays a
// "-journal" back into the database or deletes it, and reads a "-wal" as its
// log once the database turns to that mode. So those names are refused by
// folder (device and inode, however it is reached) and file name, also while
// no such file is there, at every name a write would pass (links followed).
// The engine names them after the database's name as it gives it; that name
// and the one with every link resolved both count (an engine that leaves a
// link unresolved puts them beside the link, others beside the file).

// The refusal of a file that is one of them. Message():
// "<failure> "<path>". It is the open database "<database>"." for a main
// file, "... It is the "-wal" file of the open database "<database>"." for
// the others; Reason() is the part after the path.
class EOpenDatabaseFile : public EFileError
{
public:
    EOpenDatabaseFile(const QString &failure, const QString &path, const QString &reason);
    const QString &Reason() const { return m_reason; }

private:
    QString m_reason;
};

// While one lives, the main files that `mainFiles` names when asked count as
// open (a connection gives its database and those attached to it).
class OpenDatabaseRegistration
{
public:
    explicit OpenDatabaseRegistration(std::function<QStringList()> mainFiles);
    ~OpenDatabaseRegistration();
    OpenDatabaseRegistration(const OpenDatabaseRegistration &) = delete;
    OpenDatabaseRegistration &operator=(const OpenDatabaseRegistration &) = delete;

private:
    quint64 m_key;
};

// Throws EOpenDatabaseFile when `path` is one of those files. `failure`
// starts the message: "Cannot open file" for a read, "Cannot create file"
// for a write.
void RefuseOpenDatabaseFile(const QString &path, const QString &failure);
