#include "platform/text/CheckedSaveFile.h"

#include "platform/core/Exception.h"
#include "platform/core/OpenDatabaseFiles.h"
#include "platform/core/SymbolicLinks.h"
#include "platform/text/InPlaceWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QString SystemMessage(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString CreateMessage(const QString &path, int code)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, SystemMessage(code));
}

QString WriteMessage(const QString &path, int code)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(path, SystemMessage(code));
}

// The file a write to `path` reaches: links followed, as a plain write would;
// a loop is left to the open, which refuses it.
QString FollowLinks(const QString &path)
{
    const QString reached = NamesAlongLinks(path).constLast();
    return QFileInfo(reached).isSymLink() ? path : reached;
}

// "<name>.<6 random letters or digits>" beside the target; the name is cut
// (at a character's start) so that a long one still leaves room for the suffix.
QByteArray TemporaryName(const QByteArray &target)
{
    static const char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr qsizetype Suffix = 7;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    QByteArray name = target.mid(slash + 1);
    qsizetype keep = std::min<qsizetype>(name.size(), NAME_MAX - Suffix);
    while (keep > 0 && keep < name.size() && (uchar(name[keep]) & 0xC0) == 0x80)
        --keep;
    name.truncate(keep);
    name += '.';
    for (int i = 0; i < Suffix - 1; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return folder + name;
}

// Whether the file carries extended attributes: an ACL, a security label or
// attributes of its users, which a new file would not have. A file system
// that keeps none carries none.
bool CarriesAttributes(int fd)
{
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    return size > 0 || (size < 0 && errno != ENOTSUP);
}

// Whether the file open as `fd` may be replaced by a new one under the name
// `target`: a regular file that has no other name and no extended attributes,
// and that `target` names.
bool Replaceable(int fd, const QByteArray &target, struct stat &facts)
{
    struct stat named{};
    return ::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_nlink == 1 &&
           !CarriesAttributes(fd) && ::stat(target.constData(), &named) == 0 &&
           named.st_dev == facts.st_dev && named.st_ino == facts.st_ino;
}

} // namespace

CheckedSaveFile::CheckedSaveFile(const QString &path) : m_path(path)
{
    if (QFileInfo(path).isDir())
        throw EFileError(CreateMessage(path, EISDIR));
    // Before the open below: closing it would end the engine's locks.
    RefuseOpenDatabaseFile(path, QStringLiteral("Cannot create file"));
    m_target = QFile::encodeName(FollowLinks(path));
    // Opened as a plain write opens it, it refuses what such a write refuses
    // (a link loop, a file that may not be written) and shows what it is; a
    // FIFO is not waited on for a reader.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A name that is not there, or cannot be, is a new file.
    if (fd < 0 && errno != ENOENT && errno != ENAMETOOLONG)
        throw EFileError(CreateMessage(path, errno));
    struct stat existing{};
    if (fd < 0) {
        MakeTemporary(nullptr);
    } else if (Replaceable(fd, m_target, existing) && MakeTemporary(&existing)) {
        ::close(fd);
    } else {
        m_fd = fd;
        m_inPlace = true;
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// A new file or one to replace: false when the replaced one's owner and group
// cannot be kept or its folder takes no new file, which leaves writing in place.
bool CheckedSaveFile::MakeTemporary(const struct stat *replaced)
{
    // No one else may read it before it takes the old file's mode.
    const mode_t mode = replaced ? 0600 : 0666;
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = TemporaryName(m_target);
        m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int code = errno;
            m_temporary.clear();
            if (replaced)
                return false;
            throw EFileError(CreateMessage(m_path, code));
        }
    }
    if (replaced && ::fchown(m_fd, replaced->st_uid, replaced->st_gid) != 0) {
        Discard();
        return false;
    }
    m_replaces = replaced != nullptr;
    m_mode = replaced ? replaced->st_mode & 07777 : 0;
    return true;
}

CheckedSaveFile::~CheckedSaveFile() { Discard(); }

qint64 CheckedSaveFile::readData(char *, qint64) { return -1; }

qint64 CheckedSaveFile::writeData(const char *data, qint64 size)
{
    if (m_failure != 0)
        return -1;
    if (m_fd < 0) {
        m_failure = EBADF;
        setErrorString(WriteMessage(m_path, m_failure));
        return -1;
    }
    if (m_inPlace) {
        m_pending.append(data, size);
        return size;
    }
    qint64 done = 0;
    while (done < size) {
        const size_t piece = size_t(std::min<qint64>(size - done, qint64(1) << 30));
        const ssize_t written = ::write(m_fd, data + done, piece);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failure = written < 0 ? errno : EIO;
            setErrorString(WriteMessage(m_path, m_failure));
            return -1;
        }
        done += written;
    }
    return done;
}

void CheckedSaveFile::Commit()
{
    if (m_failure != 0)
        FailAndDiscard(m_failure);
    if (m_fd < 0)
        FailAndDiscard(EBADF);
    if (m_inPlace) {
        if (const int code = WriteInPlace(m_fd, m_pending))
            FailAndDiscard(code);
    } else {
        // After the writes, which would clear a set-user-ID or set-group-ID bit.
        if (m_replaces && ::fchmod(m_fd, m_mode) != 0)
            FailAndDiscard(errno);
        // A file system that cannot sync (EINVAL) has nothing more to write.
        if (::fsync(m_fd) != 0 && errno != EINVAL)
            FailAndDiscard(errno);
    }
    const int fd = m_fd;
    m_fd = -1;
    // Some file systems report a failed write only here; Linux has closed
    // the descriptor even when close is interrupted.
    if (::close(fd) != 0 && errno != EINTR)
        FailAndDiscard(errno);
    if (!m_inPlace && ::rename(m_temporary.constData(), m_target.constData()) != 0)
        FailAndDiscard(errno);
    m_temporary.clear();
    m_pending.clear();
    QIODevice::close();
}

void CheckedSaveFile::FailAndDiscard(int code)
{
    const QString message = WriteMessage(m_path, code);
    setErrorString(message);
    Discard();
    throw EFileError(message);
}

void CheckedSaveFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
    m_pending.clear();
    if (isOpen())
        QIODevice::close();
}
