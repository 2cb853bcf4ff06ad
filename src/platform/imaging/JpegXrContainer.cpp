#include "platform/imaging/JpegXrContainer.h"

#include "platform/core/LittleEndian.h"

namespace {

// Tags of the container's directory that locate what the decoder reads.
constexpr quint16 TagPixelFormat = 0xBC01;
constexpr quint16 TagImageOffset = 0xBCC0;
constexpr quint16 TagImageByteCount = 0xBCC1;
constexpr quint16 TagAlphaOffset = 0xBCC2;
constexpr quint16 TagAlphaByteCount = 0xBCC3;

constexpr qint64 EntryBytes = 12;
constexpr qint64 PixelFormatBytes = 16;

bool Within(const QByteArray &b, qint64 offset, qint64 size)
{
    return offset >= 0 && size >= 0 && offset + size <= b.size();
}

} // namespace

bool JpegXrDataComplete(const QByteArray &bytes)
{
    if (!Within(bytes, 0, 8))
        return false;
    const qint64 directory = ReadLittleEndian(bytes, 4, 4);
    if (!Within(bytes, directory, 2))
        return false;
    const qint64 entries = ReadLittleEndian(bytes, directory, 2);
    if (!Within(bytes, directory + 2, entries * EntryBytes))
        return false;

    bool hasPixelFormat = false;
    qint64 image = 0, imageBytes = 0, alpha = 0, alphaBytes = 0;
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + i * EntryBytes;
        // As the library does, the value field is taken as it stands,
        // whatever type the entry names.
        const qint64 value = ReadLittleEndian(bytes, entry + 8, 4);
        switch (ReadLittleEndian(bytes, entry, 2)) {
        case TagPixelFormat:
            hasPixelFormat = Within(bytes, value, PixelFormatBytes);
            break;
        case TagImageOffset:
            image = value;
            break;
        case TagImageByteCount:
            imageBytes = value;
            break;
        case TagAlphaOffset:
            alpha = value;
            break;
        case TagAlphaByteCount:
            alphaBytes = value;
            break;
        }
    }
    // The library decodes a separate alpha plane only when both are given.
    // Its own encoder writes the plane's end offset in place of its length,
    // so either reading is taken.
    const bool alphaPlane = alpha != 0 && alphaBytes != 0;
    const bool alphaComplete =
        Within(bytes, alpha, alphaBytes) || (alpha < alphaBytes && alphaBytes <= bytes.size());
    return hasPixelFormat && image > 0 && imageBytes > 0 && Within(bytes, image, imageBytes) &&
           (!alphaPlane || alphaComplete);
}
