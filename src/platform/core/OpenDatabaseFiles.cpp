#include "platform/core/OpenDatabaseFiles.h"

#include <QFile>
#include <QList>

#include <mutex>
#include <utility>

#include <sys/stat.h>

namespace {

struct Registered
{
    quint64 key;
    std::function<QStringList()> mainFiles;
};

std::mutex &Guard()
{
    static std::mutex guard;
    return guard;
}

QList<Registered> &Registry()
{
    static QList<Registered> registry;
    return registry;
}

// stat, not lstat: a link names the file it leads to.
bool SameFile(const struct stat &named, const QString &path)
{
    struct stat facts{};
    return ::stat(QFile::encodeName(path).constData(), &facts) == 0 &&
           facts.st_dev == named.st_dev && facts.st_ino == named.st_ino;
}

} // namespace

EOpenDatabaseFile::EOpenDatabaseFile(const QString &failure, const QString &path,
                                     const QString &reason)
    : EFileError(QStringLiteral("%1 \"%2\". %3").arg(failure, path, reason)), m_reason(reason)
{
}

OpenDatabaseRegistration::OpenDatabaseRegistration(std::function<QStringList()> mainFiles)
{
    static quint64 nextKey = 0;
    const std::lock_guard<std::mutex> lock(Guard());
    m_key = ++nextKey;
    Registry().append({m_key, std::move(mainFiles)});
}

OpenDatabaseRegistration::~OpenDatabaseRegistration()
{
    const std::lock_guard<std::mutex> lock(Guard());
    Registry().removeIf([this](const Registered &r) { return r.key == m_key; });
}

void RefuseOpenDatabaseFile(const QString &path, const QString &failure)
{
    struct stat named{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &named) != 0)
        return;
    QList<Registered> registered;
    {
        const std::lock_guard<std::mutex> lock(Guard());
        registered = Registry();
    }
    for (const Registered &r : std::as_const(registered)) {
        for (const QString &database : r.mainFiles()) {
            if (SameFile(named, database))
                throw EOpenDatabaseFile(failure, path,
                                        QStringLiteral("It is the open database \"%1\".")
                                            .arg(database));
            for (const char *suffix : {"-wal", "-shm", "-journal"}) {
                if (SameFile(named, database + QLatin1String(suffix)))
                    throw EOpenDatabaseFile(
                        failure, path,
                        QStringLiteral("It is the \"%1\" file of the open database \"%2\".")
                            .arg(QLatin1String(suffix), database));
            }
        }
    }
}
