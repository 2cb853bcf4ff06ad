/*
 * Turns a BLOB field's bytes into text and picture data for the picture panel: a size label, a
 * format name and an export filter. Reading a field starts in StartBlobPicture, which drops an
 * 8-byte legacy header through GraphicBytes and hands the rest to the view to decode.
 * TakeBlobPicture reads the format and size back from whatever image the view then shows.
 * Importing goes the other way: LoadBlobFromFile writes a decoded file's bytes into the field, but
 * only if they hold an image.
 */
#include "editors/BlobPicture.h"

#include "editors/PicturePanelView.h"
#include "platform/db/DataSet.h"

#include <QLocale>

namespace {

// "###0.0": one decimal, rounded, no thousands separator.
QString OneDecimal(double value)
{
    // 'f' formatting always writes '.', so the locale's separator replaces it afterwards. For
    // example, 1536 bytes gives 1.5 and shows as "1,5" in a comma locale.
    QString text = QString::number(value, 'f', 1);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Assembles four bytes least significant first; each is cast to quint8 before shifting so a byte
// above 127 is not sign-extended.
quint32 ReadLe32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8
           | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

} // namespace

// The comparisons are strict, so an exact boundary stays in the smaller unit: 1048576 gives
// "1024.0 KBytes", and 1024 gives "1024 Bytes".
QString BlobSizeText(qint32 N)
{
    if (N > 1048576)
        return OneDecimal(N / 1048576.0) + QStringLiteral(" MBytes");
    if (N > 1024)
        return OneDecimal(N / 1024.0) + QStringLiteral(" KBytes");
    return QString::number(N) + QStringLiteral(" Bytes");
}

QString PictureFormatName(TWICImageFormat format)
{
    switch (format) {
    case TWICImageFormat::wifBmp: return QStringLiteral("BMP");
    case TWICImageFormat::wifPng: return QStringLiteral("PNG");
    case TWICImageFormat::wifJpeg: return QStringLiteral("JPEG");
    case TWICImageFormat::wifGif: return QStringLiteral("GIF");
    case TWICImageFormat::wifTiff: return QStringLiteral("TIFF");
    case TWICImageFormat::wifWMPhoto: return QStringLiteral("WDP");
    // wifOther, and any value the switch does not name, falls through to "OTHER".
    case TWICImageFormat::wifOther: break;
    }
    return QStringLiteral("OTHER");
}

QString PictureExportFilter(TWICImageFormat format)
{
    switch (format) {
    // Each filter is a series of "description|pattern" pairs; JPEG offers two, and the fallback
    // offers icons or any file.
    case TWICImageFormat::wifBmp: return QStringLiteral("Windows/OS2 Bitmap (*.bmp)|*.bmp");
    case TWICImageFormat::wifPng: return QStringLiteral("PNG (*.png)|*.png");
    case TWICImageFormat::wifJpeg:
        return QStringLiteral("JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg");
    case TWICImageFormat::wifGif: return QStringLiteral("GIF (*.gif)|*.gif");
    case TWICImageFormat::wifTiff: return QStringLiteral("TIFF (*.tif)|*.tif");
    case TWICImageFormat::wifWMPhoto:
        return QStringLiteral("Windows Media Photo (*.wdp)|*.wdp");
    case TWICImageFormat::wifOther: break;
    }
    return QStringLiteral("Icon File (*.ico)|*.ico|Other (*.*)|*.*");
}

QString ShownFormatName(const QString &formatName)
{
    return formatName == QLatin1String("OTHER") ? QStringLiteral("ICO or other format")
                                                : formatName;
}

QByteArray GraphicBytes(const QByteArray &fieldBytes)
{
    // The length check ties the header to the real size. For example, 108 bytes whose length field
    // reads 100 lose their first 8 bytes, but the same header with length 99 leaves all 108 bytes
    // untouched.
    if (fieldBytes.size() >= 8 && quint8(fieldBytes[0]) == 1 && fieldBytes[1] == 0
        && fieldBytes[2] == 0 && quint8(fieldBytes[3]) == 1
        && ReadLe32(fieldBytes, 4) == quint32(fieldBytes.size() - 8))
        return fieldBytes.mid(8);
    return fieldBytes;
}

bool StartBlobPicture(const QByteArray &FieldBytes, TPictureView &Picture)
{
    // No decode is started for an empty value, so the caller can read the cleared view at once.
    if (FieldBytes.isEmpty()) {
        Picture.Clear();
        return true;
    }
    return Picture.Load(GraphicBytes(FieldBytes));
}

bool TakeBlobPicture(const TPictureView &Picture, QString &FormatName, int &PictureWidth,
                     int &PictureHeight)
{
    // Reads the view's shown image rather than the field, so it must follow a finished load.
    const TWICImage &image = Picture.Shown();
    if (image.Empty())
        return false;
    FormatName = PictureFormatName(image.ImageFormat());
    PictureWidth = image.Width();
    PictureHeight = image.Height();
    return true;
}

void LoadBlobFromFile(const TWICImage &FilePicture, TField *Field)
{
    // The check comes before SetAsBytes, so a failed decode never reaches the field.
    if (FilePicture.Empty())
        RaiseInvalidGraphic();
    Field->SetAsBytes(FilePicture.Bytes());
}
