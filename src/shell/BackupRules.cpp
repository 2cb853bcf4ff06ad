/*
 * Provides the backup helpers. Names are derived from the database path and a time stamp, the
 * clock can be swapped so that tests get fixed names, and the copy creates its target exclusively,
 * lets the connection fill it, then carries over the source's modification time.
 */
#include "shell/BackupRules.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// A function-local static, so the clock exists before its first use; while it is empty, the system
// clock is used.
std::function<QDateTime()> &Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

BackupNames BackupFileNames(const QString &databasePath, const QDateTime &localTime)
{
    // Whichever separator comes last wins, and with none, -1 plus one keeps the whole path; for
    // example, a path ending in shop.v2.db gives the base shop.v2 followed by the stamp.
    const qsizetype slash = qMax(databasePath.lastIndexOf(u'/'), databasePath.lastIndexOf(u'\\'));
    QString name = databasePath.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // Fixed digits, not the locale's format.
    const QString stamp = localTime.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    const QString base = name + u'(' + stamp + u')';
    return {base + QStringLiteral(".db3"), base + QStringLiteral(".zip")};
}

QDateTime BackupClockNow()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

void SetBackupClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

void CopyDatabaseKeepingTime(const TLiteConnection &connection, const QString &to)
{
    // Made here, not by the engine, so that an existing file is refused with
    // the system's message and only a file of ours is removed on failure.
    const int created =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only after this exclusive create succeeds is the file ours, and only then may a failure
    // remove it.
    if (created < 0)
        throw EFileError(QString::fromLocal8Bit(std::strerror(errno)));
    ::close(created);
    try {
        connection.CopyDatabaseTo(to);
        namespace fs = std::filesystem;
        const fs::path source(QFile::encodeName(connection.Database()).toStdString());
        const fs::path target(QFile::encodeName(to).toStdString());
        std::error_code error;
        // If reading the source time fails, the write is skipped and the same error is thrown
        // below.
        const auto modified = fs::last_write_time(source, error);
        if (!error)
            fs::last_write_time(target, modified, error);
        if (error)
            throw EFileError(QString::fromLocal8Bit(error.message().c_str()));
    } catch (...) {
        // Any exception, from the engine or from the time copy, removes the partial file and is
        // rethrown.
        QFile::remove(to);
        throw;
    }
}
