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

// How long the parent still waits for the child's next bytes: the time
// starts again whenever some arrive.
class Silence
{
public:
    explicit Silence(qint64 limitMs) : m_limitMs(limitMs), m_deadline(limitMs) {}

    void SetLimit(qint64 limitMs)
    {
        m_limitMs = limitMs;
        Heard();
    }
    void Heard() { m_deadline.setRemainingTime(m_limitMs); }

    // Waits until the pipe can be read or the silence has lasted too long.
    bool Readable(int fd) const
    {
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const qint64 left = m_deadline.remainingTime();
            const int n = poll(&p, 1, int(std::min<qint64>(left, 1 << 30)));
            if (n < 0 && errno == EINTR)
                continue;
            return n > 0;
        }
    }

private:
    qint64 m_limitMs;
    QDeadlineTimer m_deadline;
};

bool ReadAll(int fd, void *data, qint64 size, Silence &silence)
{
    char *at = static_cast<char *>(data);
    while (size > 0) {
        if (!silence.Readable(fd))
            return false;
        const ssize_t n = read(fd, at, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        silence.Heard();
        at += n;
        size -= n;
    }
    return true;
}

// The child keeps its end of the pipe until it exits: the end of the stream
// is the sign that it is done. Anything more than was declared is a failure.
bool ReadEnd(int fd, const Silence &silence)
{
    char extra;
    for (;;) {
        if (!silence.Readable(fd))
            return false;
        const ssize_t n = read(fd, &extra, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 0;
    }
}

// The child's end of the pipe: the header, then the rows as they come.
class PipeSink : public JpegXrRowSink
{
public:
    explicit PipeSink(int out) : m_out(out) {}

    bool Declare(const JpegXrHeader &header) override
    {
        m_rowBytes = header.rowBytes;
        return WriteAll(m_out, &header, sizeof header);
    }
    bool Rows(const uchar *rows, int count) override
    {
        return WriteAll(m_out, rows, m_rowBytes * count);
    }

private:
    int m_out;
    qint64 m_rowBytes = 0;
};

[[noreturn]] void RunChild(int out, const JpegXrChildWork &work)
{
    // The library reports unknown tags and failed assertions on stderr.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        dup2(devNull, STDERR_FILENO);
    PipeSink sink(out);
    const bool done = work(sink);
    // No exit handlers: they belong to the parent.
    _exit(done ? 0 : 1);
}

// libjxr decodes a macroblock row of 16 pixel rows at the least; one that
// holds more than a band may take as many silences as it holds bands.
qint64 SilenceLimitFor(qint64 width, int silenceLimitMs)
{
    const qint64 rowPixels = 16 * width;
    const qint64 bands = (rowPixels + JpegXrBandPixels - 1) / JpegXrBandPixels;
    return silenceLimitMs * std::max<qint64>(bands, 1);
}

// The child is not trusted either: the header must describe a picture of a
// format we asked for, within the limit, before anything is allocated for it.
QImage ReadFromChild(int in, qint64 maxImageBytes, int silenceLimitMs)
{
    Silence silence(silenceLimitMs);
    JpegXrHeader header;
    if (!ReadAll(in, &header, sizeof header, silence))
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
    silence.SetLimit(SilenceLimitFor(header.width, silenceLimitMs));
    for (int y = 0; y < header.height; ++y)
        if (!ReadAll(in, image.scanLine(y), header.rowBytes, silence))
            return {};
    if (!ReadEnd(in, silence))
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

QImage DecodeInChildProcess(const JpegXrChildWork &work, qint64 maxImageBytes, int silenceLimitMs)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        RunChild(pipeFds[1], work);
    }
    close(pipeFds[1]);
    QImage image;
    if (child > 0)
        image = ReadFromChild(pipeFds[0], maxImageBytes, silenceLimitMs);
    close(pipeFds[0]);
    if (child < 0)
        return {};
    // A child that sent no whole picture, or has been silent too long, is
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
        [&](JpegXrRowSink &sink) {
            return DecodeJpegXrBands(bytes, maxImageBytes, JpegXrBandPixels, sink);
        },
        maxImageBytes, JpegXrSilenceLimitMs);
}
