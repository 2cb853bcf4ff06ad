#include "platform/text/TextFile.h"

#include "platform/core/Exception.h"
#include "platform/core/OpenDatabaseFiles.h"
#include "platform/text/CheckedSaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// Qt words some failures in its own way; the system's text is what users of
// the original platform saw and what tells them what to do.
QString Reason(const QString &path, const QFileDevice &file)
{
    if (QFileInfo(path).isDir())
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    return file.errorString();
}

} // namespace

QByteArray ReadFileBytes(const QString &path)
{
    RefuseOpenDatabaseFile(path, QStringLiteral("Cannot open file"));
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw EFileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, Reason(path, file)));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}

QString ReadTextFile(const QString &path, TextEncoding *detected)
{
    return DecodeText(ReadFileBytes(path), detected);
}

void WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    CheckedSaveFile file(path);
    file.write(bytes); // a failure is kept and thrown by Commit
    file.Commit();
}
