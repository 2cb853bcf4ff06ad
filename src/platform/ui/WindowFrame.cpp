/*
 * Places top-level windows by their outer frame rather than their client area. PlaceWindowFrame
 * sizes the window at once from the border it reports at that moment. It then leaves a
 * FrameCorrection child that places the window again when its native window is first exposed, once
 * the border is known. A maximize requested in the meantime is held until that second placement. A
 * new placement deletes any correction still waiting, so a window has at most one.
 */
#include "platform/ui/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

const QString CorrectionName = QStringLiteral("frameCorrection");

void Place(QWidget &window, const QRect &frame, bool move)
{
    if (move)
        window.move(frame.topLeft());
    // The border is the frame size minus the client size. For example, an 800x600 frame with a
    // 10x30 border gives a 790x570 client. Until the window is decorated this difference can be
    // smaller, which is why a second placement follows.
    const QSize border = window.frameGeometry().size() - window.size();
    window.resize(frame.size() - border);
}

void Maximize(QWidget &window)
{
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

// Places the window once more when its border is known, maximizes it when
// asked to, then goes.
class FrameCorrection : public QObject
{
public:
    FrameCorrection(QWidget &window, const QRect &frame, bool move)
        : QObject(&window), m_window(&window), m_frame(frame), m_move(move)
    {
        setObjectName(CorrectionName);
        window.installEventFilter(this);
        WatchHandle();
    }

    void MaximizeWhenPlaced() { m_maximize = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The native handle may exist only once the window is shown, so it is looked for again on
        // Show.
        if (event->type() == QEvent::Show)
            WatchHandle();
        else if (event->type() == QEvent::Expose && watched == m_handle)
            TryPlace();
        return QObject::eventFilter(watched, event);
    }

private:
    void WatchHandle()
    {
        if (m_window->windowHandle() && !m_handle) {
            m_handle = m_window->windowHandle();
            m_handle->installEventFilter(this);
        }
    }

    void TryPlace()
    {
        // Acts only on the first expose of the handle; later exposes do nothing.
        if (m_done || !m_handle->isExposed())
            return;
        m_done = true;
        // A window the window manager maximized on its own keeps what it got.
        if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            Place(*m_window, m_frame, m_move);
            if (m_maximize)
                Maximize(*m_window);
        }
        // deleteLater, because this runs inside the object's own event filter.
        deleteLater();
    }

    QWidget *m_window;
    // A QPointer, so a destroyed handle reads as null instead of dangling.
    QPointer<QWindow> m_handle;
    QRect m_frame;
    bool m_move;
    bool m_maximize = false;
    bool m_done = false;
};

FrameCorrection *PendingCorrection(QWidget &window)
{
    return static_cast<FrameCorrection *>(
        window.findChild<QObject *>(CorrectionName, Qt::FindDirectChildrenOnly));
}

} // namespace

void PlaceWindowFrame(QWidget &window, const QRect &frame, bool move)
{
    // The latest placement wins over one still waiting for the border.
    delete PendingCorrection(window);
    Place(window, frame, move);
    new FrameCorrection(window, frame, move);
}

void MaximizeWhenPlaced(QWidget &window)
{
    if (FrameCorrection *pending = PendingCorrection(window))
        pending->MaximizeWhenPlaced();
    else
        Maximize(window);
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    // The primary screen comes first, then the others in Qt's order. The list is empty when no
    // screen exists.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    return areas;
}
