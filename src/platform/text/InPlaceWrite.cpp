#include "platform/text/InPlaceWrite.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr qint64 MostAtOnce = qint64(1) << 30;

// A write to a FIFO whose reader has gone raises SIGPIPE, which ends the
// program unless held back: held in this thread for the write, and one the
// write raised taken away, so that only the write's EPIPE tells of it.
class PipeSignalHeld
{
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_saved);
        sigset_t pending;
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalHeld() { pthread_sigmask(SIG_SETMASK, &m_saved, nullptr); }
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

    void TakeRaised()
    {
        if (m_wasPending)
            return;
        const timespec now{};
        while (sigtimedwait(&m_pipe, nullptr, &now) < 0 && errno == EINTR) {
        }
    }

private:
    sigset_t m_pipe{};
    sigset_t m_saved{};
    bool m_wasPending = false;
};

// A FIFO or device: written as it takes the bytes, waiting while it is full,
// but never longer than StallLimitMs since the last bytes it took.
int WriteToStream(int fd, const QByteArray &bytes)
{
    using Clock = std::chrono::steady_clock;
    PipeSignalHeld held;
    auto deadline = Clock::now() + std::chrono::milliseconds(StallLimitMs);
    for (qint64 done = 0; done < bytes.size();) {
        const size_t piece = size_t(std::min(bytes.size() - done, MostAtOnce));
        const ssize_t written = ::write(fd, bytes.constData() + done, piece);
        if (written > 0) {
            done += written;
            deadline = Clock::now() + std::chrono::milliseconds(StallLimitMs);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return EAGAIN;
            pollfd wait{fd, POLLOUT, 0};
            if (::poll(&wait, 1, int(left.count()) + 1) < 0 && errno != EINTR)
                return errno;
            continue;
        }
        const int code = written < 0 ? errno : EIO;
        if (code == EPIPE)
            held.TakeRaised();
        return code;
    }
    return 0;
}

// Where the file system cannot reserve room, the free room is measured
// instead: a disk that is full already still refuses before the old bytes are
// touched; only one that fills meanwhile can cut the write short.
int MeasureRoom(int fd, const struct stat &old, qint64 size)
{
    rlimit cap{};
    if (getrlimit(RLIMIT_FSIZE, &cap) == 0 && cap.rlim_cur != RLIM_INFINITY &&
        rlim_t(size) > cap.rlim_cur)
        return EFBIG;
    struct statvfs disk{};
    // Nothing known (a file system that tells no size): the write itself tells.
    if (fstatvfs(fd, &disk) != 0 || disk.f_blocks == 0)
        return 0;
    const qint64 held = qint64(old.st_blocks) * 512;
    const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    return size - held > free ? ENOSPC : 0;
}

// The system's fallocate, not posix_fallocate: where the file system cannot
// reserve, the C library's stand-in writes into the file itself and needs to
// read it, which a write-only descriptor cannot.
int ReserveRoom(int fd, const struct stat &old, qint64 size)
{
    if (size == 0)
        return 0;
    int result;
    while ((result = ::fallocate(fd, 0, 0, off_t(size))) != 0 && errno == EINTR) {
    }
    if (result == 0)
        return 0;
    const int code = errno;
    if (code == EOPNOTSUPP || code == ENOSYS)
        return MeasureRoom(fd, old, size);
    // A reservation that failed part way may have made the file longer: the
    // old bytes are whole, and only they stay.
    struct stat now{};
    if (fstat(fd, &now) == 0 && now.st_size != old.st_size)
        (void)::ftruncate(fd, old.st_size);
    return code;
}

int WriteRegular(int fd, const QByteArray &bytes)
{
    struct stat old{};
    if (fstat(fd, &old) != 0)
        return errno;
    if (const int code = ReserveRoom(fd, old, bytes.size()))
        return code;
    for (qint64 done = 0; done < bytes.size();) {
        const size_t piece = size_t(std::min(bytes.size() - done, MostAtOnce));
        const ssize_t written = ::pwrite(fd, bytes.constData() + done, piece, off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    if (::ftruncate(fd, off_t(bytes.size())) != 0)
        return errno;
    // A file system that cannot sync (EINVAL) has nothing more to write.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

} // namespace

int WriteInPlace(int fd, const QByteArray &bytes)
{
    struct stat facts{};
    if (fstat(fd, &facts) != 0)
        return errno;
    if (!S_ISREG(facts.st_mode)) {
        if (const int code = WriteToStream(fd, bytes))
            return code;
        // A block device keeps what it took in the cache; a FIFO has nothing to sync (EINVAL).
        return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return errno;
    return WriteRegular(fd, bytes);
}
