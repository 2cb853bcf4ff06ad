#include "platform/text/CheckedSaveFile.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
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

// The file a write to `path` replaces: links followed, as a plain write would.
QString FollowLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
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

} // namespace

CheckedSaveFile::CheckedSaveFile(const QString &path) : m_path(path)
{
    if (QFileInfo(path).isDir())
        throw EFileError(CreateMessage(path, EISDIR));
    m_target = QFile::encodeName(FollowLinks(path));
    struct stat existing{};
    const bool exists = ::stat(m_target.constData(), &existing) == 0;
    // Renaming over it would succeed where writing into it is refused.
    if (exists && ::access(m_target.constData(), W_OK) != 0)
        throw EFileError(CreateMessage(path, errno));
    // No one else may read it before it takes the old file's bits.
    const mode_t mode = exists ? 0600 : 0666;
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = TemporaryName(m_target);
        m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int code = errno;
            m_temporary.clear();
            throw EFileError(CreateMessage(path, code));
        }
    }
    if (exists && ::fchmod(m_fd, existing.st_mode & 07777) != 0) {
        const int code = errno;
        Discard();
        throw EFileError(CreateMessage(path, code));
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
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
    // A file system that cannot sync (EINVAL) has nothing more to write.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        FailAndDiscard(errno);
    const int fd = m_fd;
    m_fd = -1;
    // Some file systems report a failed write only here; Linux has closed
    // the descriptor even when close is interrupted.
    if (::close(fd) != 0 && errno != EINTR)
        FailAndDiscard(errno);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        FailAndDiscard(errno);
    m_temporary.clear();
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
    if (isOpen())
        QIODevice::close();
}
