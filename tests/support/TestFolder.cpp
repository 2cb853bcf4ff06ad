/*
 * Wraps a QTemporaryDir whose lifetime bounds the folder and resolves names inside it; write, read
 * and exists all go through file().
 */
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestFolder::TestFolder() = default;

QString TestFolder::path() const { return m_dir.path(); }

QString TestFolder::file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

void TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    // Parent folders are made first, so write("a/b/c.txt", ...) works in a fresh folder; a failed
    // open writes nothing and reports nothing.
    QDir().mkpath(QFileInfo(file(name)).path());
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TestFolder::read(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestFolder::exists(const QString &name) const { return QFileInfo::exists(file(name)); }
