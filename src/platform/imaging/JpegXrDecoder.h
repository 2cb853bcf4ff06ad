#pragma once

#include "platform/imaging/JpegXrCodec.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <functional>

#include <sys/types.h>

// JPEG XR (Windows Media Photo, "WDP") pictures, decoded through libjxr.

// True when the bytes begin with the JPEG XR signature "II\xBC".
bool IsJpegXr(const QByteArray &bytes);

// Decodes a JPEG XR picture of 8-bit RGB (with or without alpha) or 8-bit
// grey pixels in a child process. A null image when the bytes are broken,
// hold another pixel format, or would need more than maxImageBytes.
QImage DecodeJpegXr(const QByteArray &bytes, qint64 maxImageBytes);

// The child sends the picture in bands of about this many pixels, each as
// soon as it is decoded: tens of milliseconds of work apart.
constexpr qint64 JpegXrBandPixels = qint64(1) << 20;

// A child that has sent nothing for this long while this side waited for it
// has stopped or loops: it is killed and the picture counts as broken. A slow
// decode goes on sending bands and is waited for however long it takes in all.
constexpr int JpegXrSilenceLimitMs = 2000;

// The child's work: it declares the picture to the sink, then hands it its
// rows. DecodeJpegXr passes libjxr's decode, tests pass others.
using JpegXrChildWork = std::function<bool(JpegXrRowSink &sink)>;

// libjxr's decode of the bytes, as the child runs it; bytes that are cut off
// are refused before any child is made (see JpegXrDataComplete).
JpegXrChildWork JpegXrDecodeWork(const QByteArray &bytes, qint64 maxImageBytes);

// Runs `work` in a forked child and takes the picture back through a pipe.
// A null image when the child fails, dies, sends other than it declared, or
// is silent for silenceLimitMs (once its picture is declared, for as many
// times that as one macroblock row of it holds bands: the least libjxr
// decodes at a time). The child is always reaped.
QImage DecodeInChildProcess(const JpegXrChildWork &work, qint64 maxImageBytes, int silenceLimitMs);

// One such child and this side of its pipe, for a caller that waits on the
// pipe itself (an event loop) or through Wait(). The picture's rows are read
// straight into the image that is handed over at the end: the bitmap is never
// held twice. The child is not trusted either: its header must describe a
// picture of a format asked for, within the limit, before anything is
// allocated for it.
class JpegXrChildRun
{
public:
    JpegXrChildRun(qint64 maxImageBytes, int silenceLimitMs);
    ~JpegXrChildRun(); // a child still running is ended
    JpegXrChildRun(const JpegXrChildRun &) = delete;
    JpegXrChildRun &operator=(const JpegXrChildRun &) = delete;

    // Forks the child, once per run; false when none could be made.
    bool Start(const JpegXrChildWork &work);

    enum class Step { More, Done, Failed };
    // Reads what the pipe holds now, without waiting, up to a budget that
    // leaves the caller's other work its turn. Done: the whole picture came
    // and the child exited cleanly; Failed: the child is ended. Both leave
    // no child and no pipe behind.
    Step Receive();
    // Waits on the pipe until the picture is whole or the run fails.
    Step Wait();
    // The child's silence counts only the time this side was ready to hear
    // it: a caller that was held elsewhere does not blame the child for that.
    // Listened() adds time that this side waited without a byte; every byte
    // received starts the count again.
    void Listened(qint64 ms) { m_silentMs += ms; }
    // True when the child has been silent for its limit; the caller ends it.
    bool Silent() const { return m_silentMs >= m_limitMs; }
    qint64 SilenceLeftMs() const { return std::max<qint64>(m_limitMs - m_silentMs, 0); }
    // Kills and reaps the child, closes the pipe; the picture is dropped.
    void End();

    int Pipe() const { return m_pipe; }
    // The last child's process id, also once it is reaped.
    pid_t Child() const { return m_child; }
    bool Running() const { return m_pipe >= 0; }
    // The picture after Done; null otherwise.
    QImage TakePicture();

private:
    Step Fail();
    Step Finish();
    bool Declared();
    void Heard() { m_silentMs = 0; }

    qint64 m_maxImageBytes;
    int m_silenceLimitMs;
    qint64 m_limitMs;
    qint64 m_silentMs = 0;
    int m_pipe = -1;
    pid_t m_child = -1; // the last child, kept for tests once reaped
    bool m_reaped = true;

    JpegXrHeader m_header;
    qint64 m_headerRead = 0;
    QImage m_picture;
    int m_row = 0;        // the row being read
    qint64 m_rowRead = 0; // its bytes read so far
    bool m_done = false;
};
