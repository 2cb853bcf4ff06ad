#include "shell/SingleInstance.h"
#include "support/ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QString UniqueName(const char *what)
{
    return QStringLiteral("corvane-test-%1-%2").arg(what).arg(QCoreApplication::applicationPid());
}

// The sockets that instances listen on.
QStringList Sockets(const ProgramRun &run)
{
    return QDir(run.runFolder()).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
}

// Starts an instance and waits until it listens (its socket appears).
void StartListening(const ProgramRun &run, QProcess &process, const QStringList &arguments)
{
    const int before = Sockets(run).size();
    run.start(process, arguments);
    ASSERT_TRUE(process.waitForStarted(5000));
    ASSERT_TRUE(WaitUntil([&] { return Sockets(run).size() > before; }));
}

void Stop(QProcess &process)
{
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

TEST(SingleInstance, ALaterStartReachesTheRunningOneAndNothingAnswersWhenNoneRuns)
{
    SingleInstance nobody(UniqueName("none"));
    EXPECT_FALSE(nobody.SignalRunningInstance(200));

    SingleInstance first(UniqueName("pair"));
    ASSERT_TRUE(first.Listen());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(UniqueName("pair"));
    EXPECT_TRUE(second.SignalRunningInstance());
    EXPECT_TRUE(raised.count() > 0 || raised.wait(2000));
}

// One name per user, windowing platform and display; the user's runtime
// folder, else a folder of the user's own in the temporary folder.
TEST(SingleInstance, TheSocketIsNamedAfterTheUserAndTheDisplay)
{
    const struct
    {
        InstanceSite site;
        const char *name;
    } cases[] = {
        {{"/run/user/1000", "/tmp", 1000, "xcb", ":0", ""},
         "/run/user/1000/TfrmCorvanemain-1000-xcb-:0"},
        {{"/run/user/1000/", "/tmp", 1000, "xcb", ":1", "wayland-0"},
         "/run/user/1000/TfrmCorvanemain-1000-xcb-:1"},
        // Over ssh the forwarded display is another one.
        {{"/run/user/1000", "/tmp", 1000, "xcb", "localhost:10.0", ""},
         "/run/user/1000/TfrmCorvanemain-1000-xcb-localhost:10.0"},
        {{"/run/user/1000", "/tmp", 1000, "wayland", ":0", "wayland-1"},
         "/run/user/1000/TfrmCorvanemain-1000-wayland-wayland-1"},
        // A socket given by its path stays one file name in the folder.
        {{"/run/user/1000", "/tmp", 1000, "wayland-egl", "", "/run/user/1000/wl"},
         "/run/user/1000/TfrmCorvanemain-1000-wayland-egl-_run_user_1000_wl"},
        // Headless: never the name of the visible instance on the same display.
        {{"/run/user/1000", "/tmp", 1000, "offscreen", ":0", ""},
         "/run/user/1000/TfrmCorvanemain-1000-offscreen-:0"},
        {{"/run/user/1000", "/tmp", 1000, "offscreen", "", ""},
         "/run/user/1000/TfrmCorvanemain-1000-offscreen"},
        // Without a runtime folder, the user's own folder in the temporary folder.
        {{"", "/tmp", 1001, "xcb", ":0", ""},
         "/tmp/SQLite-Corvanedb-1001/TfrmCorvanemain-1001-xcb-:0"},
        {{"run", "/var/tmp/", 0, "xcb", ":0", ""},
         "/var/tmp/SQLite-Corvanedb-0/TfrmCorvanemain-0-xcb-:0"},
        {{"", "/", 7, "xcb", ":0", ""}, "/SQLite-Corvanedb-7/TfrmCorvanemain-7-xcb-:0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InstanceServerName(c.site), c.name) << c.name;
}

// The real program twice: the second start ends at once, creates no window
// and no database, and the first keeps its own.
TEST(SingleInstance, SecondStartOfTheProgramLeavesTheFirstInstanceAlone)
{
    ProgramRun run;
    QProcess first;
    StartListening(run, first, {run.folder.file("first.db3")});
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(run.folder.file("first.db3")); }));

    QProcess second;
    run.start(second, {run.folder.file("second.db3")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(run.folder.file("second.db3")));
    EXPECT_EQ(first.state(), QProcess::Running);

    Stop(first);
}

// A start on the same display hands over and says so; a start on another
// display (another seat, an ssh session) opens its own window.
TEST(SingleInstance, EachDisplayHasItsOwnInstance)
{
    ProgramRun run;
    run.environment.insert("DISPLAY", ":71");
    QProcess first;
    StartListening(run, first, {run.folder.file("first.db3")});

    QProcess same;
    run.start(same, {run.folder.file("same.db3")});
    ASSERT_TRUE(same.waitForFinished(10000));
    EXPECT_EQ(same.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(same.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(same.readAllStandardError()).toStdString(),
              (HandOverText() + "\n").toStdString());
    EXPECT_FALSE(QFileInfo::exists(run.folder.file("same.db3")));

    run.environment.insert("DISPLAY", ":72");
    QProcess other;
    StartListening(run, other, {run.folder.file("other.db3")});
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(run.folder.file("other.db3")); }));
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(Sockets(run).size(), 2);

    Stop(other);
    Stop(first);
}

// An instance killed outright leaves its socket behind; the next start finds
// nobody answering there, takes the name over, and a later start reaches it.
TEST(SingleInstance, ASocketLeftByACrashedInstanceIsTakenOver)
{
    ProgramRun run;
    QProcess crashed;
    StartListening(run, crashed, {run.folder.file("first.db3")});
    const QStringList left = Sockets(run);
    Stop(crashed);
    ASSERT_EQ(Sockets(run), left);

    QProcess next;
    run.start(next, {run.folder.file("next.db3")});
    // It listens before it opens its database.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(run.folder.file("next.db3")); }));
    EXPECT_EQ(next.state(), QProcess::Running);

    QProcess later;
    run.start(later, {run.folder.file("later.db3")});
    ASSERT_TRUE(later.waitForFinished(10000));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(later.readAllStandardError()).toStdString(),
              (HandOverText() + "\n").toStdString());
    EXPECT_FALSE(QFileInfo::exists(run.folder.file("later.db3")));
    EXPECT_EQ(next.state(), QProcess::Running);

    Stop(next);
}
