/*
 * Serves both packet writers. ReadPacketCell maps a field's current value onto a packet kind,
 * PacketFieldSize finds the size to declare for a string field, and PacketSink collects output and
 * writes it to the device in pieces. ReadPacketCell reads whichever row the caller made current;
 * PacketFieldSize moves through the rows on its own.
 */
#include "platform/clientdataset/PacketCell.h"

#include "platform/core/Exception.h"
#include "platform/db/DataSet.h"
#include "platform/text/Utf8Text.h"

#include <QIODevice>

#include <algorithm>

PacketCell ReadPacketCell(const TField &field)
{
    PacketCell cell;
    const QVariant v = field.Value();
    // An invalid variant stays at the default kind. A bool becomes integer 1 or 0, and any other
    // type, such as a date, is written as its string form.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        cell.kind = PacketCell::Kind::Integer;
        cell.integer = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        cell.kind = PacketCell::Kind::Float;
        cell.real = v.toDouble();
        break;
    case QMetaType::QByteArray:
        cell.kind = PacketCell::Kind::Blob;
        cell.bytes = v.toByteArray();
        break;
    default:
        cell.kind = PacketCell::Kind::Text;
        cell.bytes = v.toString().toUtf8();
        break;
    }
    return cell;
}

int PacketFieldSize(const TDataSet &dataSet, int index)
{
    const TField &field = *dataSet.Field(index);
    int size = field.Size();
    // Blobs and non-positive sizes are returned as they are. For example, declared 10 with a
    // longest text of 12 characters gives 12.
    if (size <= 0 || field.IsBlob())
        return size;
    // Read in place: the longest text is measured without a copy of any.
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        TDataSet::DisplayRowScope scope(&dataSet, row);
        const RowStore::Cell cell = field.ValueCell();
        qsizetype characters = 0;
        if (cell.kind == RowStore::Kind::Text || cell.kind == RowStore::Kind::Blob)
            characters = Utf16Length(QByteArrayView(cell.data, cell.size));
        else if (cell.kind != RowStore::Kind::Null)
            characters = field.AsString().size();
        size = int(std::max<qsizetype>(size, characters));
    }
    return size;
}

PacketSink::PacketSink(QIODevice &device) : m_device(device)
{
    m_buffer.reserve(FlushSize + FlushSize / 4);
}

void PacketSink::Flush()
{
    if (m_buffer.isEmpty())
        return;
    // A file's device (CheckedSaveFile) words the whole message, file name included.
    if (m_device.write(m_buffer) != m_buffer.size())
        throw EFileError(m_device.errorString());
    m_buffer.resize(0); // keeps the capacity for the next piece
}
