/*
 * Lists the names an open of a path passes through, following its symbolic links one at a time
 * with lstat and readlink.
 */
#include "platform/core/SymbolicLinks.h"

#include <QFile>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Linux's limit on the links of one lookup (MAXSYMLINKS).
constexpr int MaxLinks = 40;

} // namespace

QStringList NamesAlongLinks(const QString &path)
{
    QStringList names{path};
    QByteArray name = QFile::encodeName(path);
    for (int followed = 0; followed < MaxLinks; ++followed) {
        struct stat facts{};
        if (::lstat(name.constData(), &facts) != 0 || !S_ISLNK(facts.st_mode))
            break;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(name.constData(), target.data(), target.size());
        // A target of PATH_MAX bytes or more may be cut short, so the walk stops there.
        if (size <= 0 || size >= target.size())
            break;
        target.truncate(size);
        // "b" read from the link "dir/a" becomes "dir/b"; a link named without a slash gets no
        // prefix.
        if (!target.startsWith('/'))
            target.prepend(name.left(name.lastIndexOf('/') + 1));
        name = target;
        names << QFile::decodeName(name);
    }
    return names;
}
