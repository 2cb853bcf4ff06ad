/*
 * Runs the test that is running now again, in a child copy of the test program, and judges it from
 * outside. The parent sets a marker variable in the child's environment, starts its own executable
 * filtered to that one test, waits up to the timeout and kills a child that overruns. The child
 * sees the same variable through InWatchedChild, so the test body runs only there. The parent's
 * verdict rests on the exit status, the exit code and gtest's one-test pass line in the merged
 * output.
 */
#include "support/WatchedChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Only the variable's presence is tested; the "1" the parent stores is never read.
const char ChildVariable[] = "CORVANE_WATCHED_CHILD";

} // namespace

bool InWatchedChild()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

::testing::AssertionResult CurrentTestPassesInAChild(int timeoutMs)
{
    // current_test_info is null when no test is running, so this must be called from inside a test
    // body.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromUtf8(test->test_suite_name()) + '.' + QString::fromUtf8(test->name());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ChildVariable, "1");
    // The child runs just this test, once, and reports nowhere else.
    for (const char *setting : {"GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX",
                                "GTEST_SHARD_STATUS_FILE", "GTEST_REPEAT", "GTEST_FILTER"})
        environment.remove(setting);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter is "Suite.Name" exactly as gtest reports the running test, so only that test
    // matches.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name});
    if (!child.waitForStarted())
        return ::testing::AssertionFailure()
               << "the child did not start: " << child.errorString().toStdString();
    const bool ended = child.waitForFinished(timeoutMs);
    if (!ended) {
        // The overrunning child is killed and then reaped, so readAll below gets everything it
        // wrote before it died.
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    // Only the last 4000 bytes reach a failure message, so a looping child's flood of output stays
    // short.
    const std::string tail = output.right(4000).toStdString();
    if (!ended)
        return ::testing::AssertionFailure()
               << name.toStdString() << " still ran after " << timeoutMs << " ms:\n"
               << tail;
    // A filter that matched nothing passes too: the test must have run.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        !output.contains("[  PASSED  ] 1 test."))
        return ::testing::AssertionFailure() << name.toStdString() << " failed:\n" << tail;
    return ::testing::AssertionSuccess();
}
