#include "platform/imaging/JpegXrDecoder.h"

#include "platform/imaging/JpegXrCodec.h"
#include "platform/imaging/JpegXrContainer.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// libjxr fails assertions, divides by zero and reads wild pointers on damaged
// bytes (a flipped bit in the container or in the coded data is enough). So
// it decodes in a forked child, and only the pixels come back through a pipe:
// whatever the library does to the child, this process sees a failed decode.

namespace {

struct Header
{
    qint32 width;
    qint32 height;
    qint32 format;
    qint64 rowBytes;
};

bool WriteAll(int fd, const void *data, qint64 size)
{
    const char *at = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = write(fd, at, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= n;
    }
    return true;
}

// Waits until the pipe can be read or the deadline has passed.
bool Readable(int fd, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, int(std::min<qint64>(deadline.remainingTime(), 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0;
    }
}

bool ReadAll(int fd, void *data, qint64 size, const QDeadlineTimer &deadline)
{
    char *at = static_cast<char *>(data);
    while (size > 0) {
        if (!Readable(fd, deadline))
            return false;
        const ssize_t n = read(fd, at, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= n;
    }
    return true;
}

// The child keeps its end of the pipe until it exits: the end of the stream
// is the sign that it is done. Anything more than was asked for is a failure.
bool ReadEnd(int fd, const QDeadlineTimer &deadline)
{
    char extra;
    for (;;) {
        if (!Readable(fd, deadline))
            return false;
        const ssize_t n = read(fd, &extra, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 0;
    }
}

[[noreturn]] void RunChild(int out, const JpegXrChildWork &work)
{
    // The library reports unknown tags and failed assertions on stderr.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        dup2(devNull, STDERR_FILENO);
    JpegXrPixels pixels;
    bool done = work(pixels);
    if (done) {
        const Header header{pixels.width, pixels.height, qint32(pixels.format), pixels.rowBytes};
        done = WriteAll(out, &header, sizeof header) &&
               WriteAll(out, pixels.rows.data(), qint64(pixels.rows.size()));
    }
    // No exit handlers: they belong to the parent.
    _exit(done ? 0 : 1);
}

// The child is not trusted either: the header must describe a picture of a
// format we asked for, within the limit, before anything is allocated for it.
QImage ReadFromChild(int in, qint64 maxImageBytes, const QDeadlineTimer &deadline)
{
    Header header{};
    if (!ReadAll(in, &header, sizeof header, deadline))
        return {};
    const auto format = QImage::Format(header.format);
    if (format != QImage::Format_RGB888 && format != QImage::Format_RGBA8888 &&
        format != QImage::Format_Grayscale8)
        return {};
    if (header.width <= 0 || header.height <= 0 ||
        qint64(header.width) * header.height * 4 > maxImageBytes)
        return {};
    QImage image(header.width, header.height, format);
    if (image.isNull() || header.rowBytes != qint64(header.width) * image.depth() / 8)
        return {};
    for (int y = 0; y < header.height; ++y)
        if (!ReadAll(in, image.scanLine(y), header.rowBytes, deadline))
            return {};
    if (!ReadEnd(in, deadline))
        return {};
    return image;
}

bool ExitedCleanly(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool IsJpegXr(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayLiteral("II\xBC"));
}

QImage DecodeInChildProcess(const JpegXrChildWork &work, qint64 maxImageBytes, int timeLimitMs)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const QDeadlineTimer deadline(timeLimitMs);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        RunChild(pipeFds[1], work);
    }
    close(pipeFds[1]);
    QImage image;
    if (child > 0)
        image = ReadFromChild(pipeFds[0], maxImageBytes, deadline);
    close(pipeFds[0]);
    if (child < 0)
        return {};
    // A child that sent no whole picture, or has not finished in time, is
    // ended here, so the wait below returns at once and leaves no zombie.
    if (image.isNull())
        kill(child, SIGKILL);
    if (!ExitedCleanly(child))
        return {};
    return image;
}

QImage DecodeJpegXr(const QByteArray &bytes, qint64 maxImageBytes)
{
    if (!IsJpegXr(bytes) || !JpegXrDataComplete(bytes))
        return {};
    return DecodeInChildProcess(
        [&](JpegXrPixels &pixels) { return DecodeJpegXrPixels(bytes, maxImageBytes, pixels); },
        maxImageBytes, JpegXrTimeLimitMs);
}
