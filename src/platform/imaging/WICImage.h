#pragma once

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <optional>

// The formats the imaging component tells apart.
enum class TWICImageFormat { wifBmp, wifPng, wifJpeg, wifGif, wifTiff, wifWMPhoto, wifOther };

// The failure for bytes or a file that hold no picture the component decodes.
class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};

// Raises EInvalidGraphic with the component's text.
[[noreturn]] void RaiseInvalidGraphic();

// The format the bytes announce in their header, read without decoding them:
// none for bytes of no format known here (text, XPM, an empty value) and for
// a JPEG XR picture cut off. Bytes that announce a format may still turn out
// broken when they decode.
std::optional<TWICImageFormat> AnnouncedFormat(const QByteArray &bytes);

// A decoded picture that keeps the exact bytes it came from: saving writes
// those bytes back, never a re-encoded image.
class TWICImage
{
public:
    // Decodes the bytes; EInvalidGraphic when they hold no picture of a known
    // format, are broken, or would need more memory than MaxImageBytes. A
    // decode by Qt's readers (any format but JPEG XR) may run on any thread;
    // once `abandoned` is set, from any thread, it stops at its next read of
    // the bytes with EInvalidGraphic.
    void LoadFromBytes(const QByteArray &bytes, const std::atomic_bool *abandoned = nullptr);
    // Reads the file (EFileError when it cannot be read), then as LoadFromBytes.
    void LoadFromFile(const QString &fileName);
    // Writes the loaded bytes unchanged, whole or not at all (through a temporary
    // file); EFileError when the file cannot be written.
    void SaveToFile(const QString &fileName) const;

    bool Empty() const { return m_image.isNull(); }
    TWICImageFormat ImageFormat() const { return m_format; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage &Image() const { return m_image; }
    const QByteArray &Bytes() const { return m_bytes; }

    // Decoded pictures larger than this are refused rather than allocated.
    static constexpr qint64 MaxImageBytes = qint64(1) << 30;

private:
    friend class TWICImageLoad;
    void SetJpegXr(const QByteArray &bytes, QImage image);

    QByteArray m_bytes;
    QImage m_image;
    TWICImageFormat m_format = TWICImageFormat::wifOther;
};
