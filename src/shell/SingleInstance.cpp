#include "shell/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// A display name may hold "/" (a Wayland socket given by its path) and must
// not reach outside the socket's folder.
QString FileNamePart(const QString &text)
{
    QString part = text;
    for (QChar &c : part)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u':')
            c = u'_';
    return part;
}

} // namespace

QString InstanceServerName(const InstanceSite &site)
{
    const bool wayland = site.platformName.startsWith(QLatin1String("wayland"));
    const QString display = wayland ? site.waylandDisplay : site.display;
    QString name = QStringLiteral("TfrmCorvanemain-%1-%2").arg(site.userId).arg(site.platformName);
    if (!display.isEmpty())
        name += u'-' + display;
    QString folder = site.runtimeFolder;
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = site.tempFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder + u'/' + FileNamePart(name);
}

QString HandOverText()
{
    return QStringLiteral("SQLite-Corvanedb is already running on this display: "
                          "its window was brought to the front.");
}

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
}

QString SingleInstance::DefaultName()
{
    InstanceSite site;
    site.runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QFileInfo(site.runtimeFolder).isDir())
        site.runtimeFolder.clear();
    site.tempFolder = QDir::tempPath();
    site.userId = getuid();
    site.platformName = QGuiApplication::platformName();
    site.display = qEnvironmentVariable("DISPLAY");
    site.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    return InstanceServerName(site);
}

bool SingleInstance::SignalRunningInstance(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket left behind by an instance that crashed: nobody answered on
        // it, so it can be taken over.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().startsWith("raise"))
                    emit raiseRequested();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return true;
}
