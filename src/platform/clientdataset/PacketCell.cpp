#include "platform/clientdataset/PacketCell.h"

#include "platform/core/Exception.h"
#include "platform/db/DataSet.h"

#include <QIODevice>

PacketCell ReadPacketCell(const TField &field)
{
    PacketCell cell;
    const QVariant v = field.Value();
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
    case QMetaType::QString:
        // Value() cuts a text to the field's size; the bytes are the whole text.
        cell.kind = PacketCell::Kind::Text;
        cell.bytes = field.AsBytes();
        break;
    default:
        cell.kind = PacketCell::Kind::Text;
        cell.bytes = v.toString().toUtf8();
        break;
    }
    return cell;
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
