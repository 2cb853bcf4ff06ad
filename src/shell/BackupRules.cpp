#include "shell/BackupRules.h"

#include "platform/core/Exception.h"

#include <QFile>

#include <filesystem>

namespace {

std::function<QDateTime()> &Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

BackupNames BackupFileNames(const QString &databasePath, const QDateTime &localTime)
{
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

void CopyFileKeepingTime(const QString &from, const QString &to)
{
    namespace fs = std::filesystem;
    const fs::path source(QFile::encodeName(from).toStdString());
    const fs::path target(QFile::encodeName(to).toStdString());
    std::error_code error;
    fs::copy_file(source, target, fs::copy_options::none, error);
    if (!error) {
        const auto modified = fs::last_write_time(source, error);
        if (!error)
            fs::last_write_time(target, modified, error);
    }
    if (error)
        throw EFileError(QString::fromLocal8Bit(error.message().c_str()));
}
