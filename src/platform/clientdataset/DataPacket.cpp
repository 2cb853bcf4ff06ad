#include "platform/clientdataset/DataPacket.h"

#include "platform/clientdataset/BinaryPacketWriter.h"
#include "platform/clientdataset/PacketCell.h"
#include "platform/clientdataset/XmlPacketWriter.h"
#include "platform/text/CheckedSaveFile.h"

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
    // A packet can be large: it streams into the file's writer, which holds it
    // whole only for a file written in place.
    CheckedSaveFile file(fileName);
    WriteDataPacket(dataSet, format, file); // on a throw the old file stays as it was
    file.Commit();
}
