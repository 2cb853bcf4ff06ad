#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Where a running instance can be reached: the facts its socket's name is made of.
struct InstanceSite
{
    QString runtimeFolder; // XDG_RUNTIME_DIR; empty when unset
    QString tempFolder;    // used when there is no runtime folder
    unsigned userId = 0;
    QString platformName;   // Qt's windowing platform: xcb, wayland, offscreen...
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
};

// The socket's full path. One instance per user and display: a start on
// another display (or over ssh, or headless) must open a window of its own
// rather than hand over to one its user cannot see. The runtime folder is the
// user's own; the temporary folder is shared, hence the user id in the name.
QString InstanceServerName(const InstanceSite &site);

// The line a start prints when it hands over to a running instance.
QString HandOverText();

// At most one instance per user and display: the first start listens on a
// local socket named from "TfrmCorvanemain", the user and the display; a later
// start asks it to restore and raise its window, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &name = DefaultName(), QObject *parent = nullptr);

    // From the environment and the running application's platform.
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
