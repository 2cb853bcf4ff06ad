#pragma once

#include <QByteArray>

// The unsigned value of `size` bytes (1 to 8) at `at`, least significant
// first, as binary formats such as ZIP and TIFF-like containers store them.
// The caller has checked that the bytes are there.
inline quint64 ReadLittleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}
