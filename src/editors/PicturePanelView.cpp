#include "editors/PicturePanelView.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

TPictureView::TPictureView(QLabel *label) : QObject(label), m_label(label)
{
    // The pixmap must never make the label, and with it the panel, grow.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->installEventFilter(this);
}

void TPictureView::Assign(const QImage &picture)
{
    m_picture = picture;
    Rescale();
}

void TPictureView::Clear()
{
    m_picture = QImage();
    m_label->clear();
}

bool TPictureView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::Resize)
        Rescale();
    return QObject::eventFilter(watched, event);
}

void TPictureView::Rescale()
{
    if (m_picture.isNull()) {
        m_label->clear();
        return;
    }
    const QSize area = m_label->contentsRect().size();
    if (area.isEmpty())
        return;
    // Only the scaled copy is turned into a pixmap: a huge picture costs one
    // pass, not a second full-size copy.
    const QImage scaled = m_picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_label->setPixmap(QPixmap::fromImage(scaled));
}
