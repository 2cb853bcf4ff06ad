/*
 * Builds a temporary installation for running the program as a process of its own. The constructor
 * makes the folders, copies the built program in and fills the environment that start() hands to
 * each process, with the XDG folders and the registry inside the temporary folder. tree() lists
 * what a run left behind, and WaitUntil polls while the event loop keeps running.
 */
#include "support/ProgramRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

ProgramRun::ProgramRun() : environment(QProcessEnvironment::systemEnvironment())
{
    for (const char *sub : {"prog", "work", "config", "data", "run"})
        QDir().mkpath(folder.file(sub));
    // As the session's own runtime folder is; Qt warns about any other.
    QFile(runFolder())
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The copy may lack the execute bit; it is added only when the copy succeeded.
    if (QFile::copy(QStringLiteral(CORVANE_APP_PATH), program()))
        QFile(program()).setPermissions(QFile(program()).permissions() | QFileDevice::ExeOwner);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", folder.file("config"));
    environment.insert("XDG_DATA_HOME", folder.file("data"));
    environment.insert("XDG_RUNTIME_DIR", runFolder());
    environment.insert("CORVANE_REGISTRY_PATH", folder.file("registry.reg"));
}

QString ProgramRun::program() const
{
    return folder.file("prog/SQLite-Corvanedb");
}

QString ProgramRun::runFolder() const
{
    return folder.file("run");
}

void ProgramRun::start(QProcess &process, const QStringList &arguments) const
{
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.file("work"));
    process.start(program(), arguments);
}

QStringList ProgramRun::tree() const
{
    QStringList entries;
    const QDir root(folder.path());
    QDirIterator it(folder.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << root.relativeFilePath(it.next());
    // Sorted so that two listings compare equal whatever order the iterator walked.
    entries.sort();
    return entries;
}

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so one that already holds returns true even
    // with a zero timeout; each 50 ms wait keeps processing events.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}
