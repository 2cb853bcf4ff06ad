#pragma once

#include <QEvent>
#include <QObject>

// Notes that an event of its type reached the object it watches: for an event
// the test posted there, that the object's thread turned its event loop.
class EventServed : public QObject
{
public:
    EventServed(QObject *watched, QEvent::Type type) : m_type(type)
    {
        watched->installEventFilter(this);
    }
    bool served = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            served = true;
        return false;
    }

private:
    QEvent::Type m_type;
};
