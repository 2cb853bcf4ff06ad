#include "platform/imaging/WICImage.h"
#include "platform/text/TextFile.h"

#include "platform/imaging/JpegXrDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include <optional>

namespace {

// Only real picture formats count; Qt's readers would also take XPM, XBM and
// PBM text, TGA and others that are no pictures here.
std::optional<TWICImageFormat> KnownFormat(const QByteArray &qtFormat)
{
    const QByteArray f = qtFormat.toLower();
    if (f == "bmp")
        return TWICImageFormat::wifBmp;
    if (f == "png")
        return TWICImageFormat::wifPng;
    if (f == "jpeg" || f == "jpg")
        return TWICImageFormat::wifJpeg;
    if (f == "gif")
        return TWICImageFormat::wifGif;
    if (f == "tiff" || f == "tif")
        return TWICImageFormat::wifTiff;
    if (f == "ico" || f == "cur")
        return TWICImageFormat::wifOther;
    return std::nullopt;
}

} // namespace

void RaiseInvalidGraphic()
{
    throw EInvalidGraphic(QStringLiteral("Unsupported or invalid picture data"));
}

void TWICImage::SetJpegXr(const QByteArray &bytes, QImage image)
{
    m_bytes = bytes;
    m_image = std::move(image);
    m_format = TWICImageFormat::wifWMPhoto;
}

void TWICImage::LoadFromBytes(const QByteArray &bytes)
{
    // Qt has no JPEG XR reader: those bytes go to libjxr.
    if (IsJpegXr(bytes)) {
        QImage image = DecodeJpegXr(bytes, MaxImageBytes);
        if (image.isNull())
            RaiseInvalidGraphic();
        SetJpegXr(bytes, std::move(image));
        return;
    }
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // format() must be asked before read(): it is empty afterwards.
    const std::optional<TWICImageFormat> format = KnownFormat(reader.format());
    if (!format)
        RaiseInvalidGraphic();
    // The header's size is checked before anything is allocated.
    const QSize size = reader.size();
    if (size.isValid()
        && qint64(size.width()) * qint64(size.height()) * 4 > MaxImageBytes)
        RaiseInvalidGraphic();
    QImageReader::setAllocationLimit(int(MaxImageBytes >> 20));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        RaiseInvalidGraphic();
    m_bytes = bytes;
    m_image = std::move(image);
    m_format = *format;
}

void TWICImage::LoadFromFile(const QString &fileName)
{
    LoadFromBytes(ReadFileBytes(fileName));
}

void TWICImage::SaveToFile(const QString &fileName) const
{
    if (Empty())
        RaiseInvalidGraphic();
    WriteFileAtomically(fileName, m_bytes);
}
