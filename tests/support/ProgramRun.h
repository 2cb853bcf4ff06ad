#pragma once

#include "support/TestFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// The real program in a temporary installation, for tests that start it as a
// process of its own:
//   <tmp>/prog/SQLite-Corvanedb   a copy of the built program
//   <tmp>/work/                   the current directory
//   <tmp>/config, data, run       XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR
//   <tmp>/registry.reg            the per-user store
// Headless (offscreen), so nothing of the test machine's own is touched.
class ProgramRun
{
public:
    ProgramRun();

    QString program() const;
    QString runFolder() const;
    QProcessEnvironment environment; // adjust before start()

    // Starts the program with the arguments in the work folder.
    void start(QProcess &process, const QStringList &arguments) const;
    // Every file and folder below the temporary folder, relative to it, sorted.
    QStringList tree() const;

    TestFolder folder;
};

// Polls the condition until it holds or the time is up (event loop running).
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 15000);
