#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// A picture as libjxr delivers it: height rows of rowBytes bytes each, in
// the layout of the QImage format named.
struct JpegXrPixels
{
    int width = 0;
    int height = 0;
    QImage::Format format = QImage::Format_Invalid;
    qsizetype rowBytes = 0;
    std::vector<uchar> rows;
};

// Decodes JPEG XR bytes of 8-bit RGB (with or without alpha) or 8-bit grey
// pixels; false when they are broken, of another pixel format, or would need
// more than maxImageBytes.
// libjxr crashes and aborts on some damaged bytes: only a child process that
// may die calls this (see DecodeJpegXr).
bool DecodeJpegXrPixels(const QByteArray &bytes, qint64 maxImageBytes, JpegXrPixels &out);
