#include "dataview/CtrlKey.h"

#include <QGuiApplication>

bool IsCtrlKeyDown()
{
    // The application takes the modifier state from each key and mouse event
    // as it dispatches it, before any handler or filter sees the event.
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}
