#include "shell/SingleInstance.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString UniqueName(const char *what)
{
    return QStringLiteral("corvane-test-%1-%2").arg(what).arg(QCoreApplication::applicationPid());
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

// The real program twice: the second start ends at once, creates no window
// and no database, and the first keeps its own.
TEST(SingleInstance, SecondStartOfTheProgramLeavesTheFirstInstanceAlone)
{
    TestFolder folder;
    QDir().mkpath(folder.file("prog"));
    const QString program = folder.file("prog/SQLite-Corvanedb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_APP_PATH), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CORVANE_REGISTRY_PATH", folder.file("registry.reg"));
    env.insert("CORVANE_INSTANCE_NAME", UniqueName("program"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(folder.path());
    first.start(program, {folder.file("first.db3")});
    ASSERT_TRUE(first.waitForStarted(5000));
    // Wait until the first instance listens (its database exists by then).
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(folder.file("first.db3")) && clock.elapsed() < 10000)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(folder.file("first.db3")));
    QThread::msleep(300);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(folder.path());
    second.start(program, {folder.file("second.db3")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file("second.db3")));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(5000);
}
