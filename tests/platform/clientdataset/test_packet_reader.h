/*
 * Parses the two packet forms back into fields and rows of tagged values, so that tests can
 * compare them with plain equality and print them on failure. BinaryReader walks a little-endian
 * layout with a cursor that refuses to read past the end and rejects any bytes after the last row.
 * ReadXmlPacket streams FIELD and ROW elements and takes each row's value kinds from its Kinds
 * attribute. Malformed input throws std::runtime_error, which GoogleTest reports as a failure of
 * the test.
 */
#pragma once

// Readers of both packet forms, for the tests only: what they read back must
// be what the dataset held.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <QtEndian>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <vector>

struct ReadField
{
    QString name;
    int type = 0;
    int size = 0;
};

// Members a kind does not use stay zero or empty, so equality can compare all four.
struct ReadValue
{
    char kind = 'n';       // n, i, f, t, b as in the XML form
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;      // UTF-8 of a text, bytes of a blob
    bool operator==(const ReadValue &o) const
    {
        // The real is compared by its bit pattern: 0.1 must come back with the same 64 bits, -0.0
        // differs from 0.0, and a NaN equals itself.
        return kind == o.kind && integer == o.integer
               && std::bit_cast<std::uint64_t>(real) == std::bit_cast<std::uint64_t>(o.real)
               && bytes == o.bytes;
    }
};

struct ReadPacket
{
    QList<ReadField> fields;
    std::vector<std::vector<ReadValue>> rows;
};

// These build expected values. Text and Blob differ only in their kind letter.
inline ReadValue Null() { return {}; }
inline ReadValue Int(qint64 v) { return {'i', v, 0, {}}; }
inline ReadValue Real(double v) { return {'f', 0, v, {}}; }
inline ReadValue Text(const QByteArray &utf8) { return {'t', 0, 0, utf8}; }
inline ReadValue Blob(const QByteArray &bytes) { return {'b', 0, 0, bytes}; }

// GoogleTest finds PrintTo by name and uses it to show values in failure messages.
inline void PrintTo(const ReadValue &v, std::ostream *os)
{
    *os << v.kind << ':' << v.integer << '/' << v.real << '/' << v.bytes.toHex().toStdString();
}

class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &bytes) : m_bytes(bytes) {}

    ReadPacket Read()
    {
        ReadPacket packet;
        // The header is the magic "CVDP" followed by a 16-bit version, which must be 1.
        if (Take(4) != "CVDP" || Get<std::uint16_t>() != 1)
            throw std::runtime_error("not a version 1 packet");
        // Each field is a 32-bit name length, the UTF-8 name, a 16-bit type and a 32-bit size.
        const auto fields = Get<std::uint32_t>();
        for (std::uint32_t i = 0; i < fields; ++i) {
            ReadField f;
            f.name = QString::fromUtf8(Take(Get<std::uint32_t>()));
            f.type = Get<std::uint16_t>();
            f.size = Get<std::int32_t>();
            packet.fields << f;
        }
        // After a 64-bit row count, each row holds one value per field, each led by a kind byte
        // from 0 (null) to 4 (blob).
        const auto rows = Get<std::int64_t>();
        for (std::int64_t r = 0; r < rows; ++r) {
            std::vector<ReadValue> row;
            for (std::uint32_t i = 0; i < fields; ++i) {
                ReadValue v;
                switch (Get<std::uint8_t>()) {
                case 0: break;
                case 1: v.kind = 'i'; v.integer = Get<std::int64_t>(); break;
                // A real travels as its 64-bit pattern, so it reads back bit for bit.
                case 2: v.kind = 'f'; v.real = std::bit_cast<double>(Get<std::uint64_t>()); break;
                case 3: v.kind = 't'; v.bytes = Take(Get<std::uint32_t>()); break;
                case 4: v.kind = 'b'; v.bytes = Take(Get<std::uint32_t>()); break;
                default: throw std::runtime_error("bad kind");
                }
                row.push_back(v);
            }
            packet.rows.push_back(std::move(row));
        }
        // Trailing bytes would mean the count or a length was read wrong.
        if (m_at != m_bytes.size())
            throw std::runtime_error("bytes after the last row");
        return packet;
    }

private:
    QByteArray Take(qsizetype n)
    {
        // The check comes before mid, so a length past the end throws instead of returning fewer
        // bytes.
        if (m_at + n > m_bytes.size())
            throw std::runtime_error("packet cut short");
        const QByteArray part = m_bytes.mid(m_at, n);
        m_at += n;
        return part;
    }
    // Reads sizeof(T) bytes and decodes them as little-endian.
    template <typename T> T Get() { return qFromLittleEndian<T>(Take(sizeof(T)).constData()); }

    QByteArray m_bytes;
    qsizetype m_at = 0;
};

inline ReadPacket ReadBinaryPacket(const QByteArray &bytes) { return BinaryReader(bytes).Read(); }

inline ReadPacket ReadXmlPacket(const QByteArray &bytes)
{
    ReadPacket packet;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        // Only start elements matter; text, end tags and the declaration are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("FIELD")) {
            ReadField f;
            const QByteArray encoded = a.value("NameUtf8").toLatin1();
            // Names XML cannot carry come as base64 UTF-8 in NameUtf8, which takes precedence over
            // Name.
            f.name = a.hasAttribute("NameUtf8")
                         ? QString::fromUtf8(QByteArray::fromBase64(encoded))
                         : a.value("Name").toString();
            f.type = a.value("Type").toInt();
            f.size = a.value("Size").toInt();
            packet.fields << f;
        } else if (xml.name() == QLatin1String("ROW")) {
            // Kinds holds one letter per value, so its length fixes the row's length. Values stand
            // in the attributes F0, F1 and so on, and a missing attribute reads as empty text.
            const QString kinds = a.value("Kinds").toString();
            std::vector<ReadValue> row;
            for (int i = 0; i < kinds.size(); ++i) {
                const QString text = a.value(QStringLiteral("F%1").arg(i)).toString();
                ReadValue v;
                v.kind = kinds[i].toLatin1();
                switch (v.kind) {
                case 'n': break;
                case 'i': v.integer = text.toLongLong(); break;
                case 'f': v.real = text.toDouble(); break;
                case 't': v.bytes = text.toUtf8(); break;
                // 'u' is text carried as base64 UTF-8, for characters such as \x01 that XML cannot
                // hold. It reads back as kind 't' so that it equals Text(...).
                case 'u': v.kind = 't'; v.bytes = QByteArray::fromBase64(text.toLatin1()); break;
                case 'b': v.bytes = QByteArray::fromBase64(text.toLatin1()); break;
                default: throw std::runtime_error("bad kind");
                }
                row.push_back(v);
            }
            packet.rows.push_back(std::move(row));
        }
    }
    // Checked after the loop, so a document cut short also throws.
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return packet;
}
