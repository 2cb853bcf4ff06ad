#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class TLiteConnection;

struct BackupNames
{
    QString copyName;      // base name + "(yyyy-mm-dd_hhnnss).db3"
    QString archiveName;   // the same with ".zip"
};

// The backup's file names from the database path (POSIX or Windows form) and
// the local time: the file name without its folder and its last extension,
// the time stamp in parentheses, ".db3" whatever the database's extension.
BackupNames BackupFileNames(const QString &databasePath, const QDateTime &localTime);

// The clock that stamps backups; a test may install a fixed one (nullptr:
// back to the system clock).
QDateTime BackupClockNow();
void SetBackupClock(std::function<QDateTime()> clock);

// Writes the backup copy of the connection's database (open or closed) as the
// new file `to`: an existing file is refused with the system's message; the
// engine fills it with a consistent snapshot of every committed change; it
// then takes the database file's last-write time, which becomes the archive
// entry's time. A failure leaves no part of the copy behind and throws with
// the system's or the engine's message.
void CopyDatabaseKeepingTime(const TLiteConnection &connection, const QString &to);
