#include "platform/imaging/WICImageLoad.h"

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
    m_judged = true;
    const std::optional<TWICImageFormat> format = AnnouncedFormat(bytes);
    // Nothing starts for bytes that announce no picture.
    if (!format)
        return true;
    m_bytes = bytes;
    if (*format == TWICImageFormat::wifWMPhoto && !StartChild()) {
        m_bytes = QByteArray();
        return true;
    }
    if (*format != TWICImageFormat::wifWMPhoto)
        StartDecode();
    return false;
}

void TWICImageLoad::StartDecode()
{
    auto abandoned = std::make_shared<std::atomic_bool>(false);
    m_abandoned = abandoned;
    m_decode.Start(
        [bytes = m_bytes, abandoned, before = BeforeDecode] {
            TWICImage image;
            // Nothing may leave a thread of the pool: a failure is a picture
            // that is none.
            try {
                if (before)
                    before();
                image.LoadFromBytes(bytes, abandoned.get());
            } catch (...) {
                image = TWICImage();
            }
            return image;
        },
        [this](TWICImage image) {
            m_abandoned.reset();
            m_bytes = QByteArray();
            m_image = std::move(image);
            emit loaded();
        });
}

bool TWICImageLoad::StartChild()
{
    auto run = std::make_unique<JpegXrChildRun>(TWICImage::MaxImageBytes, SilenceLimitMs);
    if (!run->Start(JpegXrWork ? JpegXrWork(m_bytes)
                               : JpegXrDecodeWork(m_bytes, TWICImage::MaxImageBytes)))
        return false;
    m_child = run->Child();
    m_readable = std::make_unique<QSocketNotifier>(run->Pipe(), QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &TWICImageLoad::Receive);
    m_run = std::move(run);
    m_lastTurn.start();
    m_tick.start(TickMs());
    return true;
}

int TWICImageLoad::TickMs() const
{
    return std::clamp(SilenceLimitMs / 10, 1, 100);
}

void TWICImageLoad::Abandon()
{
    if (m_abandoned)
        m_abandoned->store(true, std::memory_order_relaxed);
    m_abandoned.reset();
    m_decode.Drop();
    m_tick.stop();
    // The notifier goes before its pipe is closed.
    m_readable.reset();
    m_run.reset();
    m_bytes = QByteArray();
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
    if (m_decode.Running()) {
        m_abandoned.reset();
        m_bytes = QByteArray();
        m_image = m_decode.Wait();
        emit loaded();
        return;
    }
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
    m_bytes = QByteArray();
    emit loaded();
}
