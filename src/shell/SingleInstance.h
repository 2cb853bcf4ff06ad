#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// At most one instance per user: the first start listens on a local socket
// named from "TfrmCorvanemain" and the user; a later start asks it to restore
// and raise its window, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &name = DefaultName(), QObject *parent = nullptr);

    static QString DefaultName();

    // True when another instance answered (and was asked to come to the front).
    bool SignalRunningInstance(int timeoutMs = 1000);
    // Starts listening; false when the name cannot be taken.
    bool Listen();

signals:
    void raiseRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
