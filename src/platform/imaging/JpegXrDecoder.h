#pragma once

#include <QByteArray>
#include <QImage>

// JPEG XR (Windows Media Photo, "WDP") pictures, decoded through libjxr.

// True when the bytes begin with the JPEG XR signature "II\xBC".
bool IsJpegXr(const QByteArray &bytes);

// Decodes a JPEG XR picture of 8-bit RGB (with or without alpha) or 8-bit
// grey pixels in a child process. A null image when the bytes are broken,
// hold another pixel format, or would need more than maxImageBytes.
QImage DecodeJpegXr(const QByteArray &bytes, qint64 maxImageBytes);
