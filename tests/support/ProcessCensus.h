#pragma once

#include <QSet>

#include <sys/types.h>

// What this test process holds, read from /proc, to tell that a child it
// started is gone: ended and reaped (a zombie still counts as a child).
QSet<pid_t> ChildProcesses();
// Open file descriptors of this process.
int OpenDescriptorCount();
