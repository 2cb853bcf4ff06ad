#include "platform/zip/ZipUtf8Flag.h"

#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"

#include <QFile>

namespace {

constexpr quint32 EndOfCentralDirSig = 0x06054b50;
constexpr quint32 Zip64LocatorSig = 0x07064b50;
constexpr quint32 Zip64EndSig = 0x06064b50;
constexpr quint32 CentralHeaderSig = 0x02014b50;
constexpr quint32 LocalHeaderSig = 0x04034b50;
constexpr quint16 Zip64ExtraId = 0x0001;
constexpr quint16 Utf8Flag = 0x0800;
constexpr quint32 Saturated32 = 0xffffffff;

// Reads and writes the archive in place; only a few header bytes change, so
// a large archive is never read whole.
class ArchiveFile
{
public:
    explicit ArchiveFile(const QString &name) : m_file(name)
    {
        if (!m_file.open(QIODevice::ReadWrite))
            throw EFileError(m_file.errorString());
    }
    qint64 size() const { return m_file.size(); }

    QByteArray read(quint64 offset, qint64 length)
    {
        QByteArray bytes;
        if (m_file.seek(qint64(offset)))
            bytes = m_file.read(length);
        if (bytes.size() != length)
            Corrupt();
        return bytes;
    }

    // Sets the flag in the record at offset, after checking its signature.
    void setFlag(quint64 offset, quint32 signature, int flagsAt)
    {
        QByteArray head = read(offset, flagsAt + 2);
        if (ReadLittleEndian(head, 0, 4) != signature)
            Corrupt();
        const auto flags = quint16(ReadLittleEndian(head, flagsAt, 2) | Utf8Flag);
        const char bytes[2] = {char(flags & 0xff), char(flags >> 8)};
        if (!m_file.seek(qint64(offset) + flagsAt) || m_file.write(bytes, 2) != 2)
            throw EFileError(m_file.errorString());
    }

    // The flags are small writes kept in Qt's buffer until here: a failure
    // to write them out must not pass for success.
    void finish()
    {
        if (!m_file.flush())
            throw EFileError(m_file.errorString());
    }

    [[noreturn]] void Corrupt() const
    {
        throw EFileError(QStringLiteral("Not a zip archive: ") + m_file.fileName());
    }

private:
    QFile m_file;
};

// The local header offset of a central directory entry, from its ZIP64
// extra field when the 32-bit field is saturated.
quint64 LocalHeaderOffset(const QByteArray &entry, qsizetype nameLength, qsizetype extraLength)
{
    quint64 offset = ReadLittleEndian(entry, 42, 4);
    if (offset != Saturated32)
        return offset;
    qsizetype at = 46 + nameLength;
    const qsizetype end = at + extraLength;
    while (at + 4 <= end) {
        const auto id = quint16(ReadLittleEndian(entry, at, 2));
        const auto length = qsizetype(ReadLittleEndian(entry, at + 2, 2));
        if (id == Zip64ExtraId) {
            qsizetype field = at + 4;
            if (ReadLittleEndian(entry, 24, 4) == Saturated32)   // uncompressed size
                field += 8;
            if (ReadLittleEndian(entry, 20, 4) == Saturated32)   // compressed size
                field += 8;
            if (field + 8 <= at + 4 + length)
                return ReadLittleEndian(entry, field, 8);
        }
        at += 4 + length;
    }
    return offset;
}

} // namespace

void SetUtf8NameFlags(const QString &zipFileName)
{
    ArchiveFile file(zipFileName);

    // Our archives carry no comment, so the end record is the last 22 bytes.
    const qint64 end = file.size() - 22;
    if (end < 0)
        file.Corrupt();
    const QByteArray endRecord = file.read(quint64(end), 22);
    if (ReadLittleEndian(endRecord, 0, 4) != EndOfCentralDirSig)
        file.Corrupt();
    quint64 entries = ReadLittleEndian(endRecord, 10, 2);
    quint64 directory = ReadLittleEndian(endRecord, 16, 4);
    if (end >= 20) {
        const QByteArray locator = file.read(quint64(end - 20), 20);
        if (ReadLittleEndian(locator, 0, 4) == Zip64LocatorSig) {
            const QByteArray record = file.read(ReadLittleEndian(locator, 8, 8), 56);
            if (ReadLittleEndian(record, 0, 4) != Zip64EndSig)
                file.Corrupt();
            entries = ReadLittleEndian(record, 32, 8);
            directory = ReadLittleEndian(record, 48, 8);
        }
    }

    quint64 at = directory;
    for (quint64 i = 0; i < entries; ++i) {
        const QByteArray fixed = file.read(at, 46);
        if (ReadLittleEndian(fixed, 0, 4) != CentralHeaderSig)
            file.Corrupt();
        const auto nameLength = qsizetype(ReadLittleEndian(fixed, 28, 2));
        const auto extraLength = qsizetype(ReadLittleEndian(fixed, 30, 2));
        const auto commentLength = qsizetype(ReadLittleEndian(fixed, 32, 2));
        const QByteArray entry = file.read(at, 46 + nameLength + extraLength);
        file.setFlag(at, CentralHeaderSig, 8);
        file.setFlag(LocalHeaderOffset(entry, nameLength, extraLength), LocalHeaderSig, 6);
        at += quint64(46 + nameLength + extraLength + commentLength);
    }
    file.finish();
}
