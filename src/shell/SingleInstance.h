#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Where a running instance can be reached: the facts its socket's name is made of.
struct InstanceSite
{
    QString runtimeFolder; // XDG_RUNTIME_DIR; empty when unset or not the user's own
    QString tempFolder;    // holds the user's own folder when there is no runtime folder
    unsigned userId = 0;
    QString platformName;   // Qt's windowing platform: xcb, wayland, offscreen...
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
};

// The socket's full path. One instance per user and display: a start on
// another display (or over ssh, or headless) must open a window of its own
// rather than hand over to one its user cannot see. The socket lives in a
// folder only its user can use: the runtime folder, else a folder of the
// user's own in the shared temporary folder (PrivateSocketFolder).
QString InstanceServerName(const InstanceSite &site);

// "<tempFolder>/SQLite-Corvanedb-<userId>": where the socket lives when there
// is no runtime folder.
QString PrivateSocketFolder(const QString &tempFolder, unsigned userId);

// True when the folder is a real folder (not a link) owned by the user that
// nobody else may enter or change.
bool IsPrivateFolder(const QString &folder, unsigned userId);

// Creates the private folder with mode 0700 when it is missing; true when it
// then is the user's own. Another user may have made that name first.
bool MakePrivateFolder(const QString &folder, unsigned userId);

// The line a start prints when it hands over to a running instance.
QString HandOverText();

// At most one instance per user and display: the first start listens on a
// local socket named from "TfrmCorvanemain", the user and the display; a later
// start asks it to restore and raise its window, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // An empty name: no folder can be trusted, so this start neither finds
    // nor serves an instance.
    explicit SingleInstance(const QString &name = DefaultName(), QObject *parent = nullptr);

    // From the environment and the running application's platform; empty
    // when neither the runtime folder nor the private folder can be used.
    static QString DefaultName();

    // True when an instance of this user answered (and was asked to come to
    // the front). Whatever listens there for another user is nobody.
    bool SignalRunningInstance(int timeoutMs = 1000);
    // Starts listening; false when the name cannot be taken.
    bool Listen();

signals:
    void raiseRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
