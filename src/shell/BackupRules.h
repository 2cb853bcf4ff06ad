#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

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

// Copies a file without overwriting: an existing target fails. The copy keeps
// the source's last-write time, which becomes the archive entry's time.
// Throws EFileError with the system's message.
void CopyFileKeepingTime(const QString &from, const QString &to);
