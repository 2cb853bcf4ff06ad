#pragma once

#include <QByteArray>
#include <QString>

// A text as UTF-16 bytes without a byte-order mark: an 8-bit reader sees a
// NUL beside each ASCII letter.
inline QByteArray Utf16Bytes(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

// A text as UTF-16 bytes behind its byte-order mark, as another editor writes it.
inline QByteArray Utf16WithBom(const QString &text, bool bigEndian)
{
    return (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) +
           Utf16Bytes(text, bigEndian);
}
