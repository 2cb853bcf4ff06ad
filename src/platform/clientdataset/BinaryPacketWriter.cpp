/*
 * Writes the binary packet laid out in DataPacket.h: the header, the field table, then each row's
 * cells, each tagged by kind. Rows are read through DisplayRowScope, which leaves the cursor where
 * it was. The sink may flush after each row, and a last Flush writes the rest.
 */
#include "platform/clientdataset/BinaryPacketWriter.h"

#include "platform/clientdataset/PacketCell.h"
#include "platform/db/DataSet.h"

#include <QtEndian>

#include <bit>
#include <cstdint>

namespace {

template <typename T> void Put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    // Byte order is fixed whatever the host uses, e.g. a u16 of 1 becomes bytes 01 00.
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void PutBytes(QByteArray &out, const QByteArray &bytes)
{
    // The length prefix is 32-bit, counted in bytes, not characters.
    Put<std::uint32_t>(out, std::uint32_t(bytes.size()));
    out.append(bytes);
}

} // namespace

void WriteBinaryPacket(const TDataSet &dataSet, PacketSink &sink)
{
    QByteArray &out = sink.Buffer();
    out.append("CVDP", 4);
    Put<std::uint16_t>(out, 1);
    const int fields = dataSet.FieldCount();
    Put<std::uint32_t>(out, std::uint32_t(fields));
    for (int i = 0; i < fields; ++i) {
        const TField *field = dataSet.Field(i);
        PutBytes(out, field->FieldName().toUtf8());
        Put<std::uint16_t>(out, std::uint16_t(field->DataType()));
        // For a string field this can scan every row to find the longest text.
        Put<std::int32_t>(out, std::int32_t(PacketFieldSize(dataSet, i)));
    }
    const int rows = dataSet.RecordCount();
    Put<std::int64_t>(out, rows);
    for (int row = 0; row < rows; ++row) {
        TDataSet::DisplayRowScope scope(&dataSet, row);
        for (int i = 0; i < fields; ++i) {
            const PacketCell cell = ReadPacketCell(*dataSet.Field(i));
            Put<std::uint8_t>(out, std::uint8_t(cell.kind));
            switch (cell.kind) {
            case PacketCell::Kind::Null:
                break;
            case PacketCell::Kind::Integer:
                Put<std::int64_t>(out, cell.integer);
                break;
            case PacketCell::Kind::Float:
                // bit_cast keeps the double's exact bits, so every value, NaN included, reads back
                // the same.
                Put<std::uint64_t>(out, std::bit_cast<std::uint64_t>(cell.real));
                break;
            case PacketCell::Kind::Text:
            case PacketCell::Kind::Blob:
                PutBytes(out, cell.bytes);
                break;
            }
        }
        sink.MaybeFlush();
    }
    sink.Flush();
}
