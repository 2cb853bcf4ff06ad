#include "platform/imaging/WICImageLoad.h"

#include "platform/imaging/JpegXrContainer.h"

#include <QSocketNotifier>

#include <algorithm>

TWICImageLoad::TWICImageLoad(QObject *parent) : QObject(parent)
{
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &TWICImageLoad::Listen);
}

TWICImageLoad::~TWICImageLoad()
{
    Abandon();
}

bool TWICImageLoad::Start(const QByteArray &bytes)
{
    Abandon();
    m_bytes = bytes;
    m_judged = true;
    if (!IsJpegXr(bytes)) {
        try {
            m_image.LoadFromBytes(bytes);
        } catch (const EInvalidGraphic &) {
        }
        return true;
    }
    // Bytes cut off are no picture: no child is made for them.
    if (!JpegXrDataComplete(bytes))
        return true;
    auto run = std::make_unique<JpegXrChildRun>(TWICImage::MaxImageBytes, SilenceLimitMs);
    if (!run->Start(JpegXrWork ? JpegXrWork(bytes)
                               : JpegXrDecodeWork(bytes, TWICImage::MaxImageBytes)))
        return true;
    m_child = run->Child();
    m_readable = std::make_unique<QSocketNotifier>(run->Pipe(), QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &TWICImageLoad::Receive);
    m_run = std::move(run);
    m_lastTurn.start();
    m_tick.start(TickMs());
    return false;
}

int TWICImageLoad::TickMs() const
{
    return std::clamp(SilenceLimitMs / 10, 1, 100);
}

void TWICImageLoad::Abandon()
{
    m_tick.stop();
    // The notifier goes before its pipe is closed.
    m_readable.reset();
    m_run.reset();
    m_image = TWICImage();
}

void TWICImageLoad::Listen()
{
    if (!m_run)
        return;
    // A turn that comes much later than the tick means this side was held
    // elsewhere (the move that started the child, a long handler, a machine
    // too busy to run it): the child is not judged by that time. So the
    // silence starts to count at the first turn after the child started.
    const qint64 sinceLastTurn = m_lastTurn.restart();
    m_run->Listened(std::min<qint64>(sinceLastTurn, 2 * TickMs()));
    Receive();
}

void TWICImageLoad::Receive()
{
    if (!m_run)
        return;
    JpegXrChildRun::Step step = m_run->Receive();
    if (step == JpegXrChildRun::Step::More) {
        if (!m_run->Silent())
            return;
        m_readable.reset();
        m_run->End();
        m_judged = false;
        step = JpegXrChildRun::Step::Failed;
    }
    Ended(step);
}

void TWICImageLoad::Wait()
{
    if (!m_run)
        return;
    const JpegXrChildRun::Step step = m_run->Wait();
    m_judged = !m_run->Silent();
    Ended(step);
}

void TWICImageLoad::Ended(JpegXrChildRun::Step step)
{
    m_tick.stop();
    m_readable.reset();
    if (step == JpegXrChildRun::Step::Done)
        m_image.SetJpegXr(m_bytes, m_run->TakePicture());
    m_run.reset();
    emit loaded();
}
