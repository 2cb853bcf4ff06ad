#include "platform/db/LongRunWatch.h"

#include "platform/db/LiteConnection.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Events by which the user acts on the program.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

TLongRunWatch::TLongRunWatch(TLiteConnection *connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    if (m_connection)
        m_connection->SetLongRunObserver(this);
}

TLongRunWatch::~TLongRunWatch()
{
    if (m_filtering)
        QCoreApplication::instance()->removeEventFilter(this);
    if (m_connection)
        m_connection->SetLongRunObserver(nullptr);
}

void TLongRunWatch::LongRunTick(qint64 rowsRead)
{
    if (!m_filtering) {
        QCoreApplication::instance()->installEventFilter(this);
        m_filtering = true;
    }
    if (ShowProgress)
        ShowProgress(rowsRead);
    // The one place where events are served during a run: the filter keeps
    // it to painting, the window system's own events and Esc.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TLongRunWatch::LongRunEnded()
{
    if (m_filtering) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_filtering = false;
    }
    if (RunEnded)
        RunEnded();
}

bool TLongRunWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (!IsInput(event->type()))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_connection)
        m_connection->Interrupt();
    // Claimed, so that no shortcut takes the key; the key press that follows
    // is dropped like any other input.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    // Refused, so that whoever asked knows the window stays.
    if (event->type() == QEvent::Close)
        event->ignore();
    return true;
}
