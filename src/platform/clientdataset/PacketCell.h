#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

class QIODevice;
class TDataSet;
class TField;

// One value as a packet carries it: its storage class and its exact content.
struct PacketCell
{
    enum class Kind : std::uint8_t { Null = 0, Integer = 1, Float = 2, Text = 3, Blob = 4 };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // UTF-8 of a text, the bytes of a blob
};

// The field's value in the row being read, whole.
PacketCell ReadPacketCell(const TField &field);

// The size the packet declares for field `index`: for a string field its
// declared length, or the length of its longest text where that is longer, so
// that a reader that holds a string to its declared size loads every value
// whole; 0 for other fields.
int PacketFieldSize(const TDataSet &dataSet, int index);

// Collects the packet's bytes and hands them to the device in large pieces;
// a failed write throws EFileError with the device's error text.
class PacketSink
{
public:
    explicit PacketSink(QIODevice &device);

    QByteArray &Buffer() { return m_buffer; }
    void Append(const QByteArray &bytes) { m_buffer.append(bytes); }
    void Append(const char *text) { m_buffer.append(text); }
    // Writes out when enough has gathered; Flush writes out what is left.
    void MaybeFlush()
    {
        if (m_buffer.size() >= FlushSize)
            Flush();
    }
    void Flush();

private:
    static constexpr qsizetype FlushSize = 1 << 20;
    QIODevice &m_device;
    QByteArray m_buffer;
};
