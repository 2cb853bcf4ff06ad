#include "platform/imaging/WICImage.h"
#include "platform/text/TextFile.h"

#include "platform/imaging/JpegXrContainer.h"
#include "platform/imaging/JpegXrDecoder.h"

#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cstring>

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

// The bytes as a device for Qt's readers, sharing them. Once the load is
// abandoned it reads nothing more: the reader fails at its next read, and the
// thread that decodes is free again instead of finishing a picture that no
// one will see, with its bitmap held meanwhile.
class PictureBytesDevice : public QIODevice
{
public:
    PictureBytesDevice(const QByteArray &bytes, const std::atomic_bool *abandoned)
        : m_bytes(bytes), m_abandoned(abandoned)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_abandoned && m_abandoned->load(std::memory_order_relaxed))
            return -1;
        const qint64 count = std::clamp<qint64>(m_bytes.size() - pos(), 0, maxSize);
        std::memcpy(data, m_bytes.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    const std::atomic_bool *m_abandoned;
};

// The reader's allocation limit is one for the whole process: set once, before
// the first decode, whatever thread that runs on.
void RaiseAllocationLimit()
{
    static const bool raised = [] {
        QImageReader::setAllocationLimit(int(TWICImage::MaxImageBytes >> 20));
        return true;
    }();
    Q_UNUSED(raised);
}

} // namespace

std::optional<TWICImageFormat> AnnouncedFormat(const QByteArray &bytes)
{
    if (IsJpegXr(bytes)) {
        if (!JpegXrDataComplete(bytes))
            return std::nullopt;
        return TWICImageFormat::wifWMPhoto;
    }
    PictureBytesDevice device(bytes, nullptr);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    return KnownFormat(reader.format());
}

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

void TWICImage::LoadFromBytes(const QByteArray &bytes, const std::atomic_bool *abandoned)
{
    // Qt has no JPEG XR reader: those bytes go to libjxr.
    if (IsJpegXr(bytes)) {
        QImage image = DecodeJpegXr(bytes, MaxImageBytes);
        if (image.isNull())
            RaiseInvalidGraphic();
        SetJpegXr(bytes, std::move(image));
        return;
    }
    PictureBytesDevice device(bytes, abandoned);
    QImageReader reader(&device);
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
    RaiseAllocationLimit();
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
