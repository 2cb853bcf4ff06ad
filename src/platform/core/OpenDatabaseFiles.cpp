#include "platform/core/OpenDatabaseFiles.h"

#include "platform/core/SymbolicLinks.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <mutex>
#include <optional>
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

const char *const CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// stat, not lstat: a link names the file it leads to.
bool SameFile(const struct stat &named, const QString &path)
{
    struct stat facts{};
    return ::stat(QFile::encodeName(path).constData(), &facts) == 0 &&
           facts.st_dev == named.st_dev && facts.st_ino == named.st_ino;
}

// A name as its folder, known by device and inode (so a link to the folder,
// a bind mount or ".." is the same folder), and the file name in it.
struct Placed
{
    dev_t device = 0;
    ino_t folder = 0;
    QByteArray name;
};

std::optional<Placed> Place(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const qsizetype slash = encoded.lastIndexOf('/');
    // "/" for a name at the root, "." for one without a folder.
    const QByteArray folder = slash < 0 ? QByteArray(".") : encoded.left(slash > 0 ? slash : 1);
    struct stat facts{};
    if (::stat(folder.constData(), &facts) != 0)
        return std::nullopt;
    return Placed{facts.st_dev, facts.st_ino, encoded.mid(slash + 1)};
}

// Whether one of `names` is the file the engine would make as `database`
// followed by `suffix`. A database without a name (in memory, temporary) has
// no such files.
bool NamesCompanion(const QList<Placed> &names, const QString &database, const char *suffix)
{
    if (database.isEmpty())
        return false;
    QStringList bases{database};
    const QString resolved = QFileInfo(database).canonicalFilePath();
    if (!resolved.isEmpty() && resolved != database)
        bases << resolved;
    for (const QString &base : std::as_const(bases)) {
        const std::optional<Placed> companion = Place(base + QLatin1String(suffix));
        if (!companion)
            continue;
        for (const Placed &name : names)
            if (name.device == companion->device && name.folder == companion->folder &&
                name.name == companion->name)
                return true;
    }
    return false;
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
    if (path.isEmpty())
        return;
    struct stat named{};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &named) == 0;
    // Every name a write may make: the one given and those its links lead to.
    QList<Placed> names;
    for (const QString &name : NamesAlongLinks(path))
        if (const std::optional<Placed> placed = Place(name))
            names << *placed;
    QList<Registered> registered;
    {
        const std::lock_guard<std::mutex> lock(Guard());
        registered = Registry();
    }
    for (const Registered &r : std::as_const(registered)) {
        for (const QString &database : r.mainFiles()) {
            if (exists && SameFile(named, database))
                throw EOpenDatabaseFile(failure, path,
                                        QStringLiteral("It is the open database \"%1\".")
                                            .arg(database));
            for (const char *suffix : CompanionSuffixes) {
                if ((exists && SameFile(named, database + QLatin1String(suffix))) ||
                    NamesCompanion(names, database, suffix))
                    throw EOpenDatabaseFile(
                        failure, path,
                        QStringLiteral("It is the \"%1\" file of the open database \"%2\".")
                            .arg(QLatin1String(suffix), database));
            }
        }
    }
}
