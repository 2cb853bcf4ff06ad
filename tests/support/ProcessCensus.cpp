/*
 * Reads /proc to report this process's children, found by the parent field of each process's stat
 * line, and what its descriptors lead to, found from their symbolic links.
 */
#include "support/ProcessCensus.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

QSet<pid_t> ChildProcesses()
{
    QSet<pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and the open; it is then skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        // Splitting after the last ')' skips the name; +2 passes the bracket and the blank. For
        // "42 (a) b) S 7 ...", after[0] is "S" and after[1] is "7", the parent pid.
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after[1].toInt() == getpid())
            children.insert(pid);
    }
    return children;
}

namespace {

QString LinkTarget(const QString &link)
{
    char target[4096];
    const ssize_t size = readlink(QFile::encodeName(link).constData(), target, sizeof target);
    // readlink adds no NUL, so the returned length bounds the text; a failure (-1) gives an empty
    // string.
    return size > 0 ? QString::fromLocal8Bit(target, size) : QString();
}

} // namespace

QString DescriptorTarget(int fd)
{
    return fd < 0 ? QString() : LinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

bool HoldsDescriptorTo(const QString &target)
{
    const QString folder = QStringLiteral("/proc/self/fd/");
    const QStringList entries =
        QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::AllEntries);
    for (const QString &entry : entries)
        if (LinkTarget(folder + entry) == target)
            return true;
    return false;
}
