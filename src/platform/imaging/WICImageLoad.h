#pragma once

#include "platform/imaging/JpegXrDecoder.h"
#include "platform/imaging/WICImage.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QSocketNotifier;

// Loads picture bytes into a TWICImage without holding up the event loop
// while a JPEG XR picture decodes: its child works while the loop reads the
// rows as they come. Other formats decode at once, as TWICImage does.
class TWICImageLoad : public QObject
{
    Q_OBJECT

public:
    explicit TWICImageLoad(QObject *parent = nullptr);
    ~TWICImageLoad() override; // a running load is abandoned

    // Starts loading the bytes, abandoning a load still running. True when
    // the load ended at once: Image() holds the picture, or is empty when the
    // bytes are none. False while the picture decodes: loaded() follows.
    bool Start(const QByteArray &bytes);
    bool Busy() const { return m_run != nullptr; }
    // Ends a running load: its child is killed and reaped, its pipe closed,
    // nothing is kept of the picture and loaded() does not follow.
    void Abandon();
    // Finishes a running load here, without the event loop; loaded() is
    // emitted before it returns.
    void Wait();

    // The bytes of the running or last load.
    const QByteArray &Bytes() const { return m_bytes; }
    // The picture of the last load that ended; empty while one runs.
    const TWICImage &Image() const { return m_image; }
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

signals:
    // A load that Start() did not end has ended, with a picture or without.
    void loaded();

private:
    void Listen();
    void Receive();
    void Ended(JpegXrChildRun::Step step);
    int TickMs() const;

    QByteArray m_bytes;
    TWICImage m_image;
    std::unique_ptr<JpegXrChildRun> m_run;
    std::unique_ptr<QSocketNotifier> m_readable;
    // While a child runs, this side's turns: the time between two of them is
    // what it was ready to hear the child.
    QTimer m_tick;
    QElapsedTimer m_lastTurn;
    pid_t m_child = 0;
    bool m_judged = true;
};
