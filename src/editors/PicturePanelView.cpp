#include "editors/PicturePanelView.h"

#include "editors/PictureFit.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

TPictureView::TPictureView(QLabel *label) : QObject(label), m_label(label)
{
    // The pixmap must never make the label, and with it the panel, grow.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->installEventFilter(this);
    connect(&m_loader, &TWICImageLoad::loaded, this, &TPictureView::Loaded);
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

bool TPictureView::Load(const QByteArray &bytes)
{
    if (!m_bytes.isNull() && m_bytes == bytes)
        return !Loading();
    Clear();
    const bool ended = m_loader.Start(bytes);
    m_bytes = bytes;
    if (ended) {
        Show(m_loader.Image());
        return true;
    }
    m_label->setCursor(Qt::BusyCursor);
    return false;
}

void TPictureView::Abandon()
{
    if (!Loading())
        return;
    m_loader.Abandon();
    m_bytes = QByteArray();
    m_label->unsetCursor();
}

TWICImage TPictureView::PictureOf(const QByteArray &bytes)
{
    if (!m_bytes.isNull() && m_bytes == bytes) {
        m_loader.Wait();
        if (m_shown.Empty())
            RaiseInvalidGraphic();
        return m_shown;
    }
    TWICImage picture;
    picture.LoadFromBytes(bytes);
    return picture;
}

void TPictureView::Loaded()
{
    m_label->unsetCursor();
    // A decoder ended as silent gave no verdict: the same bytes asked for
    // again (a refresh, the row selected anew) are decoded again.
    if (!m_loader.Judged())
        m_bytes = QByteArray();
    Show(m_loader.Image());
    emit loadEnded();
}

void TPictureView::Show(const TWICImage &picture)
{
    // The same picture again (a load's result assigned) is not scaled again.
    const bool same = !picture.Empty() && picture.Image().cacheKey() == Picture().cacheKey();
    m_shown = picture;
    if (!same)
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
    // Only the scaled copy is turned into a pixmap: a huge picture costs one
    // pass, not a second full-size copy.
    m_label->setPixmap(QPixmap::fromImage(ScaledToFit(picture, area)));
}
