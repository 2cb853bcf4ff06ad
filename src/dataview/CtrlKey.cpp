#include "dataview/CtrlKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>

#include <optional>

namespace {

std::optional<Qt::KeyboardModifiers> g_eventModifiers;

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// An application filter sees each event before its receiver does, so the
// modifiers are recorded by the time the receiver's handler asks for them.
class InputModifiersTracker : public QObject
{
public:
    explicit InputModifiersTracker(QObject *owner) : QObject(owner)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputModifiersTracker() override { g_eventModifiers.reset(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (IsUserInput(event->type()))
            g_eventModifiers = static_cast<QInputEvent *>(event)->modifiers();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool IsCtrlKeyDown()
{
    const Qt::KeyboardModifiers modifiers =
        g_eventModifiers ? *g_eventModifiers : QGuiApplication::keyboardModifiers();
    return modifiers.testFlag(Qt::ControlModifier);
}

void TrackInputModifiers(QObject *owner)
{
    new InputModifiersTracker(owner);
}
