#pragma once

#include "platform/imaging/JpegXrCodec.h"

#include <QByteArray>
#include <QImage>

#include <functional>

// JPEG XR (Windows Media Photo, "WDP") pictures, decoded through libjxr.

// True when the bytes begin with the JPEG XR signature "II\xBC".
bool IsJpegXr(const QByteArray &bytes);

// Decodes a JPEG XR picture of 8-bit RGB (with or without alpha) or 8-bit
// grey pixels in a child process. A null image when the bytes are broken,
// hold another pixel format, or would need more than maxImageBytes.
QImage DecodeJpegXr(const QByteArray &bytes, qint64 maxImageBytes);

// The child sends the picture in bands of about this many pixels, each as
// soon as it is decoded: tens of milliseconds of work apart.
constexpr qint64 JpegXrBandPixels = qint64(1) << 20;

// A child that has sent nothing for this long has stopped or loops: it is
// killed and the picture counts as broken. A slow decode goes on sending
// bands and is waited for however long it takes in all.
constexpr int JpegXrSilenceLimitMs = 2000;

// The child's work: it declares the picture to the sink, then hands it its
// rows. DecodeJpegXr passes libjxr's decode, tests pass others.
using JpegXrChildWork = std::function<bool(JpegXrRowSink &sink)>;

// Runs `work` in a forked child and takes the picture back through a pipe.
// A null image when the child fails, dies, sends other than it declared, or
// is silent for silenceLimitMs (once its picture is declared, for as many
// times that as one macroblock row of it holds bands: the least libjxr
// decodes at a time). The child is always reaped.
QImage DecodeInChildProcess(const JpegXrChildWork &work, qint64 maxImageBytes, int silenceLimitMs);
