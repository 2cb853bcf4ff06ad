#include "platform/clientdataset/DataPacket.h"

#include "platform/clientdataset/BinaryPacketWriter.h"
#include "platform/clientdataset/PacketCell.h"
#include "platform/clientdataset/XmlPacketWriter.h"
#include "platform/core/Exception.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

void WriteDataPacket(const TDataSet &dataSet, TDataPacketFormat format, QIODevice &device)
{
    PacketSink sink(device);
    if (format == TDataPacketFormat::dfXMLUTF8)
        WriteXmlPacket(dataSet, sink);
    else
        WriteBinaryPacket(dataSet, sink);
}

void SaveDataPacketToFile(const TDataSet &dataSet, const QString &fileName,
                          TDataPacketFormat format)
{
    // A packet can be large: it streams into the temporary file, never whole in memory.
    QSaveFile file(fileName);
    if (QFileInfo(fileName).isDir())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(fileName, QString::fromLocal8Bit(std::strerror(EISDIR))));
    if (!file.open(QIODevice::WriteOnly))
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    WriteDataPacket(dataSet, format, file); // on a throw the temporary file goes away
    errno = 0;
    if (!file.commit()) {
        const int code = errno;
        QString reason = file.errorString();
        if (code != 0 && reason == QStringLiteral("Unknown error"))
            reason = QString::fromLocal8Bit(std::strerror(code));
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason));
    }
}
