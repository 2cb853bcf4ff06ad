/*
 * Keeps one running instance per user and display by way of a local socket. DefaultName builds the
 * socket's path from the environment: it uses XDG_RUNTIME_DIR only when that is an absolute folder
 * private to the user, and otherwise makes a private folder under the temporary folder. It gives
 * an empty name when neither can be used, and an empty name turns off both SignalRunningInstance
 * and Listen. A start first calls SignalRunningInstance, which connects, checks through
 * SO_PEERCRED that the listener runs as the same user, and writes "raise". When that finds no one,
 * the start calls Listen, which serves the name and emits raiseRequested for each message that
 * begins with "raise".
 */
#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A display name may hold "/" (a Wayland socket given by its path) and must
// not reach outside the socket's folder.
QString FileNamePart(const QString &text)
{
    // Every character other than an ASCII letter or digit, '.', '-' or ':' becomes '_', so no '/'
    // is left; for example "/run/x/wayland-0" becomes "_run_x_wayland-0".
    QString part = text;
    for (QChar &c : part)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u':')
            c = u'_';
    return part;
}

// The user of the process that listens on the other end of a connected socket.
bool PeerIsUser(qintptr descriptor, unsigned userId)
{
    // SO_PEERCRED reports the credentials the peer had when it connected; a failed call, or a
    // result of the wrong size, counts as another user.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer)
        return false;
    return peer.uid == userId;
}

// An absolute folder without trailing slashes ("/" stays).
QString Trimmed(QString folder)
{
    // Only trailing slashes go: "/tmp//" becomes "/tmp", "/" stays "/" and an empty text stays
    // empty.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

QString PrivateSocketFolder(const QString &tempFolder, unsigned userId)
{
    const QString base = Trimmed(tempFolder);
    // A temporary folder of "/" would otherwise give a path that begins with "//"; for example,
    // "/tmp/" with user 1000 gives the prefixed folder under "/tmp" whose name ends in "-1000".
    return (base == QLatin1String("/") ? QString() : base) +
           QStringLiteral("/SQLite-Corvanedb-%1").arg(userId);
}

bool IsPrivateFolder(const QString &folder, unsigned userId)
{
    struct stat info{};
    // lstat does not follow links, so a link to a folder fails the S_ISDIR test.
    if (folder.isEmpty() || lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    // Masking with 077 keeps the group and other bits, which must all be clear: mode 0700 passes,
    // 0750 fails.
    return S_ISDIR(info.st_mode) && info.st_uid == userId && (info.st_mode & 077) == 0;
}

bool MakePrivateFolder(const QString &folder, unsigned userId)
{
    // An existing folder is accepted here but must then pass the ownership and mode check, so one
    // made first by another user, or one with wider rights, gives false.
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateFolder(folder, userId);
}

QString InstanceServerName(const InstanceSite &site)
{
    // Any platform name that begins with "wayland" takes WAYLAND_DISPLAY; every other platform
    // takes DISPLAY.
    const bool wayland = site.platformName.startsWith(QLatin1String("wayland"));
    const QString display = wayland ? site.waylandDisplay : site.display;
    QString name = QStringLiteral("TfrmCorvanemain-%1-%2").arg(site.userId).arg(site.platformName);
    // With no display, as on a headless or offscreen start, the name has no display suffix.
    if (!display.isEmpty())
        name += u'-' + display;
    QString folder = Trimmed(site.runtimeFolder);
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = PrivateSocketFolder(site.tempFolder, site.userId);
    // For example, runtime folder "/run/user/1000", user 1000, platform xcb and DISPLAY ":0" give
    // "/run/user/1000/TfrmCorvanemain-1000-xcb-:0".
    return (folder == QLatin1String("/") ? QString() : folder) + u'/' + FileNamePart(name);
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
    site.userId = getuid();
    site.runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder is kept only when it is absolute and private; otherwise it is cleared, so
    // that InstanceServerName falls back to the private temporary folder.
    if (QDir::isRelativePath(site.runtimeFolder) ||
        !IsPrivateFolder(site.runtimeFolder, site.userId))
        site.runtimeFolder.clear();
    site.tempFolder = QDir::tempPath();
    // The private folder is made only when no runtime folder is used; if it cannot be made, the
    // name is empty.
    if (site.runtimeFolder.isEmpty() &&
        !MakePrivateFolder(PrivateSocketFolder(site.tempFolder, site.userId), site.userId))
        return QString();
    site.platformName = QGuiApplication::platformName();
    site.display = qEnvironmentVariable("DISPLAY");
    site.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    return InstanceServerName(site);
}

bool SingleInstance::SignalRunningInstance(int timeoutMs)
{
    if (m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // A listener that belongs to another user is dropped before anything is written to it.
    if (!PeerIsUser(socket.socketDescriptor(), getuid())) {
        socket.abort();
        return false;
    }
    socket.write("raise\n");
    // The result of the write is not checked; once the connection is made and the peer is the
    // user, the call returns true.
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen()
{
    if (m_name.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    // UserAccessOption limits access to the socket to its own user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket left behind by an instance that crashed, or one of another
        // user's: nobody of ours answered on it, so it can be taken over.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    // All pending connections are taken in each round, since one signal can stand for several of
    // them.
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // Each chunk that arrives is tested on its own, so a message split across two
                // reads does not match.
                if (peer->readAll().startsWith("raise"))
                    emit raiseRequested();
            });
            // Each peer is deleted once it disconnects.
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return true;
}
