#include "shell/SingleInstance.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// Another local user listening on a socket path: the socket is bound here,
// then a child becomes that user and listens, so the peer the program meets
// is of that user. It never answers.
class ForeignListener
{
public:
    ForeignListener(const QString &path, uid_t user)
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        m_child = fork();
        if (m_child == 0) {
            close(ready[0]);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (size_t(name.size()) >= sizeof address.sun_path)
                _exit(1);
            memcpy(address.sun_path, name.constData(), size_t(name.size()));
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
                setgid(user) != 0 || setuid(user) != 0 || listen(fd, 8) != 0)
                _exit(1);
            const char ok = 1;
            if (write(ready[1], &ok, 1) != 1)
                _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char ok = 0;
        m_listening = m_child > 0 && read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~ForeignListener()
    {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }
    bool listening() const { return m_listening; }

private:
    pid_t m_child = -1;
    bool m_listening = false;
};

// Where the program started by `run` puts its socket, when its runtime folder
// or, without one, its private folder is used.
QString SocketIn(const ProgramRun &run, const QString &runtimeFolder, const QString &tempFolder)
{
    InstanceSite site;
    site.runtimeFolder = runtimeFolder;
    site.tempFolder = tempFolder;
    site.userId = getuid();
    site.platformName = QStringLiteral("offscreen");
    site.display = run.environment.value("DISPLAY");
    return InstanceServerName(site);
}

// Starts the program on a database of its own and tells whether it opened its
// window (it creates the database then) rather than handing over.
bool OpensItsWindow(const ProgramRun &run, QProcess &process, const QString &database)
{
    run.start(process, {run.folder.file(database)});
    return process.waitForStarted(5000) &&
           WaitUntil([&] { return QFileInfo::exists(run.folder.file(database)); }) &&
           process.state() == QProcess::Running;
}

bool HandsOver(const ProgramRun &run, const QString &database)
{
    QProcess later;
    run.start(later, {run.folder.file(database)});
    return later.waitForFinished(10000) && later.exitCode() == 0 &&
           // Qt may warn first that XDG_RUNTIME_DIR is not set.
           QString::fromLocal8Bit(later.readAllStandardError()).endsWith(HandOverText() + "\n") &&
           !QFileInfo::exists(run.folder.file(database));
}

void Stop(QProcess &process)
{
    process.kill();
    process.waitForFinished(5000);
}

mode_t ModeOf(const QString &path)
{
    struct stat info
    {
    };
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

TEST(SingleInstanceTrust, OnlyAPrivateRealFolderOfTheUserIsTrusted)
{
    TestFolder folder;
    const uid_t me = getuid();
    QDir().mkpath(folder.file("private"));
    QFile::setPermissions(folder.file("private"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(folder.file("shared"));
    chmod(QFile::encodeName(folder.file("shared")).constData(), 0777);
    QDir().mkpath(folder.file("grouped"));
    chmod(QFile::encodeName(folder.file("grouped")).constData(), 0750);
    QFile::link(folder.file("private"), folder.file("link"));
    folder.write("file", "x");

    EXPECT_TRUE(IsPrivateFolder(folder.file("private"), me));
    EXPECT_FALSE(IsPrivateFolder(folder.file("private"), me + 1));
    EXPECT_FALSE(IsPrivateFolder(folder.file("shared"), me));
    EXPECT_FALSE(IsPrivateFolder(folder.file("grouped"), me));
    EXPECT_FALSE(IsPrivateFolder(folder.file("link"), me));
    EXPECT_FALSE(IsPrivateFolder(folder.file("file"), me));
    EXPECT_FALSE(IsPrivateFolder(folder.file("missing"), me));
    EXPECT_FALSE(IsPrivateFolder(QString(), me));

    // Made with mode 0700 whatever the umask; a name taken by another is refused.
    const mode_t previous = umask(0);
    EXPECT_TRUE(MakePrivateFolder(folder.file("made"), me));
    umask(previous);
    EXPECT_EQ(ModeOf(folder.file("made")), mode_t(0700));
    EXPECT_TRUE(MakePrivateFolder(folder.file("made"), me));
    EXPECT_FALSE(MakePrivateFolder(folder.file("shared"), me));
    EXPECT_FALSE(MakePrivateFolder(folder.file("missing/below"), me));

    // No trusted folder: no instance is found and none is served.
    SingleInstance nowhere{QString()};
    EXPECT_FALSE(nowhere.SignalRunningInstance(200));
    EXPECT_FALSE(nowhere.Listen());
}

// Without a runtime folder the program makes a private folder of its own in
// the temporary folder; later starts meet it there.
TEST(SingleInstanceTrust, WithoutARuntimeFolderThePrivateFolderHoldsTheSocket)
{
    ProgramRun run;
    run.environment.remove("XDG_RUNTIME_DIR");
    QDir().mkpath(run.folder.file("tmp"));
    run.environment.insert("TMPDIR", run.folder.file("tmp"));
    const QString socket = SocketIn(run, QString(), run.folder.file("tmp"));

    QProcess first;
    ASSERT_TRUE(OpensItsWindow(run, first, "first.db3"));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(socket); }));
    EXPECT_EQ(ModeOf(QFileInfo(socket).path()), mode_t(0700));
    EXPECT_TRUE(HandsOver(run, "second.db3"));
    Stop(first);
}

// Another local user can take names in the shared temporary folder, or listen
// where the socket should be: a start then opens its own window instead of
// handing over to a stranger.
TEST(SingleInstanceTrust, AListenerOfAnotherUserIsNoInstance)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a listener of another user needs root";
    struct Case
    {
        const char *what;
        bool runtimeFolder;             // XDG_RUNTIME_DIR set (private), else TMPDIR only
        bool strangerOwnsPrivateFolder; // the private folder's name was taken first
        bool oldSharedName;             // the listener sits on the name once used in /tmp
        bool laterStartHandsOver;       // the program could take the name over
    };
    const Case cases[] = {
        {"on the socket in the runtime folder", true, false, false, true},
        {"on the name in the shared temporary folder", false, false, true, true},
        {"in a folder of the stranger's under the private folder's name", false, true, false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run;
        const QString tmp = run.folder.file("tmp");
        QDir().mkpath(tmp);
        run.environment.insert("TMPDIR", tmp);
        if (!c.runtimeFolder)
            run.environment.remove("XDG_RUNTIME_DIR");
        QString listenAt = SocketIn(run, c.runtimeFolder ? run.runFolder() : QString(), tmp);
        if (c.strangerOwnsPrivateFolder) {
            const QString stranger = QFileInfo(listenAt).path();
            ASSERT_TRUE(QDir().mkpath(stranger));
            ASSERT_EQ(chown(QFile::encodeName(stranger).constData(), Nobody, Nobody), 0);
            ASSERT_EQ(chmod(QFile::encodeName(stranger).constData(), 0777), 0);
        }
        if (c.oldSharedName)
            listenAt = tmp + QStringLiteral("/") + QFileInfo(listenAt).fileName();
        ForeignListener stranger(listenAt, Nobody);
        ASSERT_TRUE(stranger.listening());

        QProcess first;
        EXPECT_TRUE(OpensItsWindow(run, first, "first.db3"));
        if (c.laterStartHandsOver) {
            EXPECT_TRUE(HandsOver(run, "second.db3"));
        } else {
            QProcess second;
            EXPECT_TRUE(OpensItsWindow(run, second, "second.db3"));
            Stop(second);
        }
        Stop(first);
    }
}

// A runtime folder that others may enter is not the user's own: the private
// folder serves instead.
TEST(SingleInstanceTrust, ARuntimeFolderOthersMayUseIsPassedOver)
{
    ProgramRun run;
    ASSERT_EQ(chmod(QFile::encodeName(run.runFolder()).constData(), 0777), 0);
    const QString tmp = run.folder.file("tmp");
    QDir().mkpath(tmp);
    run.environment.insert("TMPDIR", tmp);

    QProcess first;
    ASSERT_TRUE(OpensItsWindow(run, first, "first.db3"));
    const QString socket = SocketIn(run, QString(), tmp);
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(socket); }));
    EXPECT_TRUE(QDir(run.runFolder()).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(HandsOver(run, "second.db3"));
    Stop(first);
}
