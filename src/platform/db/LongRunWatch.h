#pragma once

#include "platform/db/LongRun.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TLiteConnection;

// Keeps the program's windows alive while a run of the connection (one long
// statement, or a script of many short ones, and the program's own work on
// its text before it) goes on long on the GUI thread:
// at each tick it shows the rows read so far and lets the pending events
// through, so the windows repaint, while a filter over the whole application
// drops every input but Esc, which interrupts the run. So no handler ever
// runs inside another: clicks, keys, menu items and closing a window are not
// acted on until the run is over.
class TLongRunWatch : public QObject, public TLongRunObserver
{
public:
    explicit TLongRunWatch(TLiteConnection *connection, QObject *parent = nullptr);
    ~TLongRunWatch() override;

    // Shows the rows read so far; called at every tick.
    std::function<void(qint64 rowsRead)> ShowProgress;
    // Puts back what ShowProgress changed; called once when a long run ends.
    std::function<void()> RunEnded;

    void LongRunTick(qint64 rowsRead) override;
    void LongRunEnded() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TLiteConnection> m_connection;
    bool m_filtering = false;
};
