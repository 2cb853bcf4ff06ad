#include "platform/imaging/JpegXrDecoder.h"

#include "platform/imaging/JpegXrCodec.h"
#include "platform/imaging/JpegXrContainer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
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

// The most one Receive() takes in: a few milliseconds of copying, after
// which an event loop serves its other events before the next turn.
constexpr qint64 ReceiveBudget = qint64(8) << 20;
// Rows read by one call; far below the system's IOV_MAX.
constexpr int RowsPerRead = 64;
// A pipe of this size lets the child write a quarter of a band ahead of
// this side; the system's default would cost a wake-up per 64 KB.
constexpr int PipeBytes = 1 << 20;

} // namespace

bool IsJpegXr(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayLiteral("II\xBC"));
}

JpegXrChildRun::JpegXrChildRun(qint64 maxImageBytes, int silenceLimitMs)
    : m_maxImageBytes(maxImageBytes), m_silenceLimitMs(silenceLimitMs), m_limitMs(silenceLimitMs)
{
}

JpegXrChildRun::~JpegXrChildRun()
{
    End();
}

bool JpegXrChildRun::Start(const JpegXrChildWork &work)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    fcntl(pipeFds[1], F_SETPIPE_SZ, PipeBytes);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        RunChild(pipeFds[1], work);
    }
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        return false;
    }
    // Only this side waits without blocking; the child's writes still block
    // while the pipe is full.
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    m_pipe = pipeFds[0];
    m_child = child;
    m_reaped = false;
    Heard();
    return true;
}

bool JpegXrChildRun::Declared()
{
    const auto format = QImage::Format(m_header.format);
    if (format != QImage::Format_RGB32 && format != QImage::Format_RGBA8888 &&
        format != QImage::Format_Grayscale8)
        return false;
    if (m_header.width <= 0 || m_header.height <= 0 ||
        qint64(m_header.width) * m_header.height * 4 > m_maxImageBytes)
        return false;
    m_picture = QImage(m_header.width, m_header.height, format);
    if (m_picture.isNull() || m_header.rowBytes != qint64(m_header.width) * m_picture.depth() / 8)
        return false;
    m_limitMs = SilenceLimitFor(m_header.width, m_silenceLimitMs);
    Heard();
    return true;
}

JpegXrChildRun::Step JpegXrChildRun::Receive()
{
    if (!Running())
        return m_done ? Step::Done : Step::Failed;
    for (qint64 budget = ReceiveBudget; budget > 0;) {
        ssize_t n;
        if (m_headerRead < qint64(sizeof m_header)) {
            n = read(m_pipe, reinterpret_cast<char *>(&m_header) + m_headerRead,
                     sizeof m_header - size_t(m_headerRead));
        } else if (m_row < m_header.height) {
            // Straight into the picture's rows: the rest of the row being
            // read, then whole rows.
            iovec rows[RowsPerRead];
            int count = 0;
            qint64 asked = 0;
            for (int y = m_row; y < m_header.height && count < RowsPerRead && asked < budget;
                 ++y, ++count) {
                const qint64 from = y == m_row ? m_rowRead : 0;
                rows[count].iov_base = m_picture.scanLine(y) + from;
                rows[count].iov_len = size_t(m_header.rowBytes - from);
                asked += m_header.rowBytes - from;
            }
            n = readv(m_pipe, rows, count);
        } else {
            // The child keeps its end of the pipe until it exits: the end of
            // the stream is the sign that it is done. Anything more than it
            // declared is a failure.
            char extra;
            n = read(m_pipe, &extra, 1);
            if (n == 0)
                return Finish();
            if (n > 0)
                return Fail();
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Step::More;
        if (n <= 0)
            return Fail();
        Heard();
        budget -= n;
        if (m_headerRead < qint64(sizeof m_header)) {
            m_headerRead += n;
            if (m_headerRead == qint64(sizeof m_header) && !Declared())
                return Fail();
            continue;
        }
        qint64 left = n;
        while (left > 0) {
            const qint64 take = std::min(left, m_header.rowBytes - m_rowRead);
            m_rowRead += take;
            left -= take;
            if (m_rowRead == m_header.rowBytes) {
                ++m_row;
                m_rowRead = 0;
            }
        }
    }
    return Step::More;
}

JpegXrChildRun::Step JpegXrChildRun::Wait()
{
    for (;;) {
        const Step step = Receive();
        if (step != Step::More)
            return step;
        if (Silent())
            return Fail();
        // Here this side does nothing but wait for the child.
        QElapsedTimer waited;
        waited.start();
        pollfd p{m_pipe, POLLIN, 0};
        const int n = poll(&p, 1, int(std::min<qint64>(SilenceLeftMs(), 1 << 30)));
        if (n < 0 && errno != EINTR)
            return Fail();
        Listened(waited.elapsed());
    }
}

JpegXrChildRun::Step JpegXrChildRun::Finish()
{
    close(m_pipe);
    m_pipe = -1;
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(m_child, &status, 0)) < 0 && errno == EINTR) {
    }
    m_reaped = true;
    m_done = reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!m_done)
        m_picture = QImage();
    return m_done ? Step::Done : Step::Failed;
}

JpegXrChildRun::Step JpegXrChildRun::Fail()
{
    End();
    return Step::Failed;
}

void JpegXrChildRun::End()
{
    m_picture = QImage();
    m_done = false;
    if (m_pipe >= 0) {
        close(m_pipe);
        m_pipe = -1;
    }
    // Killed first, so the wait returns at once and leaves no zombie.
    if (!m_reaped) {
        kill(m_child, SIGKILL);
        while (waitpid(m_child, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_reaped = true;
    }
}

QImage JpegXrChildRun::TakePicture()
{
    return m_done ? std::exchange(m_picture, QImage()) : QImage();
}

JpegXrChildWork JpegXrDecodeWork(const QByteArray &bytes, qint64 maxImageBytes)
{
    return [bytes, maxImageBytes](JpegXrRowSink &sink) {
        return DecodeJpegXrBands(bytes, maxImageBytes, JpegXrBandPixels, sink);
    };
}

QImage DecodeInChildProcess(const JpegXrChildWork &work, qint64 maxImageBytes, int silenceLimitMs)
{
    JpegXrChildRun run(maxImageBytes, silenceLimitMs);
    if (!run.Start(work) || run.Wait() != JpegXrChildRun::Step::Done)
        return {};
    return run.TakePicture();
}

QImage DecodeJpegXr(const QByteArray &bytes, qint64 maxImageBytes)
{
    if (!IsJpegXr(bytes) || !JpegXrDataComplete(bytes))
        return {};
    return DecodeInChildProcess(JpegXrDecodeWork(bytes, maxImageBytes), maxImageBytes,
                                JpegXrSilenceLimitMs);
}
