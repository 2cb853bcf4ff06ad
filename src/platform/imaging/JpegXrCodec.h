#pragma once

#include <QByteArray>
#include <QImage>

// What a JPEG XR decode declares before its first row: height rows of
// rowBytes bytes each, in the layout of the QImage format named.
struct JpegXrHeader
{
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = QImage::Format_Invalid;
    qint64 rowBytes = 0;
};

// Takes a decoded picture as it comes: the header once, then the rows from
// the top in bands. A false answer ends the decode.
class JpegXrRowSink
{
public:
    virtual ~JpegXrRowSink() = default;
    virtual bool Declare(const JpegXrHeader &header) = 0;
    virtual bool Rows(const uchar *rows, int count) = 0;
};

// Rows in a band of about bandPixels pixels: whole macroblock rows of 16
// pixel rows, at least one, since libjxr decodes no less at a time.
int JpegXrBandRows(qint64 width, qint64 bandPixels);

// Decodes JPEG XR bytes of 8-bit RGB (with or without alpha) or 8-bit grey
// pixels into the sink, band by band; false when they are broken, of another
// pixel format, would need more than maxImageBytes, or the sink refuses.
// libjxr crashes and aborts on some damaged bytes: only a child process that
// may die calls this (see DecodeJpegXr).
bool DecodeJpegXrBands(const QByteArray &bytes, qint64 maxImageBytes, qint64 bandPixels,
                       JpegXrRowSink &sink);
