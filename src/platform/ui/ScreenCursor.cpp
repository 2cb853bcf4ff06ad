/*
 * Sets the application's override cursor by replacing its shape rather than pushing another, so
 * one call with the default clears it. It can also read the current shape back as a TCursor.
 */
#include "platform/ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The SQL-wait cursor keeps its arrow, as its original did beside the glass.
Qt::CursorShape ShapeOf(TCursor cursor)
{
    return cursor == TCursor::crSQLWait ? Qt::BusyCursor : Qt::WaitCursor;
}

} // namespace

void SetScreenCursor(TCursor cursor)
{
    if (cursor == TCursor::crDefault) {
        // Pops every override on the stack, including any pushed elsewhere, so one default call
        // always clears it.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(ShapeOf(cursor)));
    else
        QGuiApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
}

TCursor ScreenCursor()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    if (!cursor)
        return TCursor::crDefault;
    // Any override shape other than BusyCursor reads back as crHourGlass.
    return cursor->shape() == Qt::BusyCursor ? TCursor::crSQLWait : TCursor::crHourGlass;
}
