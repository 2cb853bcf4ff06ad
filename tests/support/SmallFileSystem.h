#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/statvfs.h>

// A small file system of its own on a folder (a full disk as it is), or
// another folder bound there, where a test may mount one (root only; a
// container may not let it).
class SmallFileSystem
{
public:
    SmallFileSystem() = default;
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    // False when no file system can be mounted here.
    bool Mount(const QString &folder, qint64 bytes)
    {
        return MountAs(folder, "tmpfs", "size=" + QByteArray::number(bytes));
    }
    // One that cannot reserve room for a file (no fallocate) and has no size.
    bool MountWithoutReservations(const QString &folder) { return MountAs(folder, "ramfs", {}); }
    // Not a file system of its own: the folder `from` seen at `folder` too.
    bool Bind(const QString &from, const QString &folder)
    {
        return MountAs(folder, nullptr, {}, QFile::encodeName(from), MS_BIND);
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    const char *error() const { return std::strerror(m_error); }
    qint64 freeBytes() const
    {
        struct statvfs facts{};
        statvfs(m_folder.constData(), &facts);
        return qint64(facts.f_bavail) * qint64(facts.f_bsize);
    }

private:
    bool MountAs(const QString &folder, const char *type, const QByteArray &options,
                 const QByteArray &source = {}, unsigned long flags = 0)
    {
        m_folder = QFile::encodeName(folder);
        QDir().mkpath(folder);
        m_mounted = ::mount(source.isEmpty() ? type : source.constData(), m_folder.constData(),
                            type, flags, options.constData()) == 0;
        m_error = m_mounted ? 0 : errno;
        return m_mounted;
    }

    QByteArray m_folder;
    bool m_mounted = false;
    int m_error = 0;
};
