#pragma once

// This process's own memory, as the kernel counts it.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

// One of /proc/self/status's sizes ("VmRSS", "VmHWM") in bytes.
inline qint64 StatusBytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// From here on VmHWM counts from what the process holds now.
inline bool ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The resident memory over a stretch of work: what the process held at its
// start and the most it held until its end. VmHWM follows the resident size
// only now and then (at an unmap, say), so while the event loop turns the
// resident size is read as well, every few milliseconds.
class PeakMemory
{
public:
    PeakMemory()
    {
        m_sampler.setInterval(8);
        QObject::connect(&m_sampler, &QTimer::timeout, &m_sampler,
                         [this] { m_peak = std::max(m_peak, StatusBytes("VmRSS")); });
    }

    void Start()
    {
        m_before = StatusBytes("VmRSS");
        ResetPeak();
        m_peak = m_before;
        m_sampler.start();
    }
    void Stop()
    {
        m_sampler.stop();
        m_peak = std::max({m_peak, StatusBytes("VmHWM"), StatusBytes("VmRSS")});
    }

    qint64 Before() const { return m_before; }
    qint64 Peak() const { return m_peak; }
    qint64 Added() const { return m_peak - m_before; }

private:
    QTimer m_sampler;
    qint64 m_before = 0;
    qint64 m_peak = 0;
};

} // namespace bench
