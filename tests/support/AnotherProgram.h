#pragma once

#include <QString>

// Another program on the same database: a new process of this test program
// that runs `sql` through its own engine and ends, closing the database as
// any program does. Locks on a file belong to a process, so only a process
// of its own (not a fork, which shares the engine's view of the open files)
// stands for another program. Returns the first value of the last row the
// SQL gave, or the engine's message after "error: ".
QString RunInAnotherProgram(const QString &database, const QString &sql);

// Called first in main: true when this process was started as that other
// program; it has done its work then, and main returns `exitCode`.
bool RunAsAnotherProgram(int &exitCode);
