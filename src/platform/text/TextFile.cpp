#include "platform/text/TextFile.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::WriteOnly))
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, Reason(path, file)));
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // Qt has no words for some failures of the final rename (a name too
        // long for the temporary file, for one); the system has.
        const int code = errno;
        QString reason = file.errorString();
        if (code != 0 && reason == QStringLiteral("Unknown error"))
            reason = QString::fromLocal8Bit(std::strerror(code));
        file.cancelWriting();
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
    }
}
