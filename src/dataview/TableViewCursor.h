#pragma once

#include <QGuiApplication>

// The hour-glass while a table opens; the destructor restores the cursor on
// every path out of the handler, a failure included.
class TableViewWaitCursor
{
public:
    TableViewWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TableViewWaitCursor() { Restore(); }
    TableViewWaitCursor(const TableViewWaitCursor &) = delete;
    TableViewWaitCursor &operator=(const TableViewWaitCursor &) = delete;

    // Back to the default before a box is shown.
    void Restore()
    {
        if (m_active) {
            m_active = false;
            QGuiApplication::restoreOverrideCursor();
        }
    }

private:
    bool m_active = true;
};
