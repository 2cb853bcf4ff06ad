#pragma once

#include <QSet>
#include <QString>

#include <sys/types.h>

// What this test process holds, read from /proc, to tell that a child it
// started is gone: ended and reaped (a zombie still counts as a child).
QSet<pid_t> ChildProcesses();
// What a descriptor of this process leads to, as /proc names it
// ("pipe:[4242]", a file's path); empty when the descriptor is not open.
// A test names its own descriptor by that, so that it can tell later
// whether that one is still open, whatever else the process opens or closes.
QString DescriptorTarget(int fd);
// True while any descriptor of this process leads to the target.
bool HoldsDescriptorTo(const QString &target);
