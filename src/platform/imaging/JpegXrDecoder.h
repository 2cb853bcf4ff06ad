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

// A decode that does not end within this time is given up: the child is
// killed and the picture counts as broken, so the window never waits longer.
constexpr int JpegXrTimeLimitMs = 2000;

// The child's work; DecodeJpegXr passes libjxr's decode, tests pass others.
using JpegXrChildWork = std::function<bool(JpegXrPixels &pixels)>;

// Runs `work` in a forked child and takes its pixels back through a pipe.
// A null image when the child fails, dies, sends what was not asked for, or
// has not finished within timeLimitMs; the child is always reaped.
QImage DecodeInChildProcess(const JpegXrChildWork &work, qint64 maxImageBytes, int timeLimitMs);
