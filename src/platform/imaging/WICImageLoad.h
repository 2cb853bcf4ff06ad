#pragma once

#include "platform/imaging/JpegXrDecoder.h"
#include "platform/imaging/PoolJob.h"
#include "platform/imaging/WICImage.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class QSocketNotifier;

// Loads picture bytes into a TWICImage off the thread that asks for it, so
// that a window goes on serving its events while a big picture decodes: Qt's
// readers decode on a thread of the pool, JPEG XR in a child process whose
// rows the event loop reads as they come.
class TWICImageLoad : public QObject
{
    Q_OBJECT

public:
    explicit TWICImageLoad(QObject *parent = nullptr);
    ~TWICImageLoad() override; // a running load is abandoned

    // Starts loading the bytes, abandoning a load still running. True when
    // the load ended at once: bytes that announce no picture format known
    // here (see AnnouncedFormat) are none, and Image() is empty. False while
    // the picture decodes: loaded() follows.
    bool Start(const QByteArray &bytes);
    bool Busy() const { return m_run != nullptr || m_decode.Running(); }
    // Ends a running load: its child is killed and reaped and its pipe
    // closed, or its thread stops at its next read of the bytes; nothing is
    // kept of the picture and loaded() does not follow.
    void Abandon();
    // Finishes a running load here, without the event loop; loaded() is
    // emitted before it returns.
    void Wait();

    // The picture of the last load that ended; empty while one runs.
    const TWICImage &Image() const { return m_image; }
    // Hands that picture over: Image() is empty then, and this load keeps
    // no share of its bitmap.
    TWICImage TakeImage() { return std::exchange(m_image, TWICImage()); }
    // False when the last load ended without a verdict on its bytes: its
    // decoder was ended as silent, which says nothing of the picture.
    bool Judged() const { return m_judged; }
    // The process id of the last JPEG XR load's child, 0 before any.
    pid_t Child() const { return m_child; }
    // This side of the running JPEG XR load's pipe; -1 when none runs.
    int Pipe() const { return m_run ? m_run->Pipe() : -1; }

    // What the child runs for JPEG XR bytes, and how long it may be silent;
    // tests put in libjxr's place a child that waits for them.
    std::function<JpegXrChildWork(const QByteArray &bytes)> JpegXrWork;
    int SilenceLimitMs = JpegXrSilenceLimitMs;
    // Runs on the pool's thread before Qt's decode; tests hold it back there.
    std::function<void()> BeforeDecode;

signals:
    // A load that Start() did not end has ended, with a picture or without.
    void loaded();

private:
    bool StartChild();
    void StartDecode();
    void Listen();
    void Receive();
    void Ended(JpegXrChildRun::Step step);
    int TickMs() const;

    // Held only while the load runs: a picture carries its own share, and a
    // value of tens of megabytes is not kept for nothing.
    QByteArray m_bytes;
    TWICImage m_image;
    bool m_judged = true;

    // Qt's decode, and the flag that tells it to stop.
    TPoolJob<TWICImage> m_decode;
    std::shared_ptr<std::atomic_bool> m_abandoned;

    // The JPEG XR child.
    std::unique_ptr<JpegXrChildRun> m_run;
    std::unique_ptr<QSocketNotifier> m_readable;
    // While a child runs, this side's turns: the time between two of them is
    // what it was ready to hear the child.
    QTimer m_tick;
    QElapsedTimer m_lastTurn;
    pid_t m_child = 0;
};
