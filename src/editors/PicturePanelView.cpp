#include "editors/PicturePanelView.h"

#include "editors/PictureFit.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include <utility>

TPictureView::TPictureView(QLabel *label) : QObject(label), m_label(label)
{
    // The pixmap must never make the label, and with it the panel, grow.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->installEventFilter(this);
    connect(&m_loader, &TWICImageLoad::loaded, this, &TPictureView::Loaded);
    connect(&m_importer, &TWICImageLoad::loaded, this, &TPictureView::Imported);
}

void TPictureView::Assign(const TWICImage &picture)
{
    Abandon();
    m_bytes = picture.Bytes();
    Show(picture);
}

void TPictureView::Clear()
{
    Abandon();
    m_bytes = QByteArray();
    Show(TWICImage());
}

bool TPictureView::Holds(const QByteArray &bytes) const
{
    if (m_bytes.isNull())
        return false;
    // The same share of a big value is not compared byte by byte.
    return (m_bytes.constData() == bytes.constData() && m_bytes.size() == bytes.size()) ||
           m_bytes == bytes;
}

bool TPictureView::Load(const QByteArray &bytes)
{
    if (Holds(bytes))
        return !m_loader.Busy();
    m_loader.Abandon();
    m_bytes = QByteArray();
    Show(TWICImage());
    const bool ended = m_loader.Start(bytes);
    m_bytes = bytes;
    if (ended)
        Show(m_loader.TakeImage());
    FollowLoading();
    return ended;
}

void TPictureView::Import(const QByteArray &bytes, std::function<void(const TWICImage &)> ended)
{
    AbandonImport();
    if (m_importer.Start(bytes)) {
        ended(m_importer.TakeImage());
        return;
    }
    m_imported = std::move(ended);
    FollowLoading();
}

void TPictureView::Abandon()
{
    AbandonImport();
    if (!m_loader.Busy())
        return;
    m_loader.Abandon();
    m_bytes = QByteArray();
    FollowLoading();
}

void TPictureView::AbandonImport()
{
    if (!m_importer.Busy())
        return;
    m_importer.Abandon();
    m_imported = nullptr;
    FollowLoading();
}

TWICImageFormat TPictureView::FormatOf(const QByteArray &bytes) const
{
    std::optional<TWICImageFormat> format;
    if (Holds(bytes) && !m_loader.Busy()) {
        if (!m_shown.Empty())
            format = m_shown.ImageFormat();
    } else {
        format = AnnouncedFormat(bytes);
    }
    if (!format)
        RaiseInvalidGraphic();
    return *format;
}

void TPictureView::Loaded()
{
    // A decoder ended as silent gave no verdict: the same bytes asked for
    // again (a refresh, the row selected anew) are decoded again.
    if (!m_loader.Judged())
        m_bytes = QByteArray();
    Show(m_loader.TakeImage());
    FollowLoading();
    emit loadEnded();
}

void TPictureView::Imported()
{
    FollowLoading();
    const auto ended = std::exchange(m_imported, nullptr);
    if (ended)
        ended(m_importer.TakeImage());
}

void TPictureView::FollowLoading()
{
    if (Loading())
        m_label->setCursor(Qt::BusyCursor);
    else
        m_label->unsetCursor();
}

void TPictureView::Show(const TWICImage &picture)
{
    // The same picture again (a load's result assigned) is not scaled again.
    const bool same = !picture.Empty() && picture.Image().cacheKey() == Picture().cacheKey();
    m_shown = picture;
    if (same)
        return;
    // Never the last picture's pixmap for this one, while it is scaled.
    m_label->clear();
    Rescale();
}

bool TPictureView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::Resize)
        Rescale();
    return QObject::eventFilter(watched, event);
}

void TPictureView::Rescale()
{
    const QImage &picture = Picture();
    if (picture.isNull()) {
        m_label->clear();
        return;
    }
    const QSize area = m_label->contentsRect().size();
    if (area.isEmpty())
        return;
    if (m_scaling.Running()) {
        m_scaleAgain = true;
        return;
    }
    // A big picture takes a good part of a second to scale: on a thread of
    // the pool, with its own share of the bitmap, and only the scaled copy
    // comes back to be turned into a pixmap.
    m_scalingKey = picture.cacheKey();
    m_scaling.Start([picture, area] { return ScaledToFit(picture, area); },
                    [this](const QImage &scaled) { Scaled(scaled); });
}

void TPictureView::Scaled(const QImage &scaled)
{
    if (m_scalingKey == Picture().cacheKey() && !Picture().isNull())
        m_label->setPixmap(QPixmap::fromImage(scaled));
    if (std::exchange(m_scaleAgain, false))
        Rescale();
}
