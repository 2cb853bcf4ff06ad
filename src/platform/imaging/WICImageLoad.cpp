#include "platform/imaging/WICImageLoad.h"

#include "platform/imaging/JpegXrContainer.h"

#include <QSocketNotifier>

TWICImageLoad::TWICImageLoad(QObject *parent) : QObject(parent)
{
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &TWICImageLoad::Receive);
}

TWICImageLoad::~TWICImageLoad()
{
    Abandon();
}

bool TWICImageLoad::Start(const QByteArray &bytes)
{
    Abandon();
    m_bytes = bytes;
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
    m_silence.start(SilenceLimitMs);
    return false;
}

void TWICImageLoad::Abandon()
{
    m_silence.stop();
    // The notifier goes before its pipe is closed.
    m_readable.reset();
    m_run.reset();
    m_image = TWICImage();
}

void TWICImageLoad::Receive()
{
    if (!m_run)
        return;
    JpegXrChildRun::Step step = m_run->Receive();
    // The silence counts from the last bytes this side got: bytes that
    // waited in the pipe while the loop was busy elsewhere count as heard.
    if (step == JpegXrChildRun::Step::More) {
        if (!m_run->Silent()) {
            if (!m_silence.isActive())
                m_silence.start(int(std::max<qint64>(m_run->SilenceLeftMs(), 1)));
            return;
        }
        m_readable.reset();
        m_run->End();
        step = JpegXrChildRun::Step::Failed;
    }
    Ended(step);
}

void TWICImageLoad::Wait()
{
    if (m_run)
        Ended(m_run->Wait());
}

void TWICImageLoad::Ended(JpegXrChildRun::Step step)
{
    m_silence.stop();
    m_readable.reset();
    if (step == JpegXrChildRun::Step::Done)
        m_image.SetJpegXr(m_bytes, m_run->TakePicture());
    m_run.reset();
    emit loaded();
}
