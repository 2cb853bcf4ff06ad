/*
 * Puts the system clipboard behind ClipboardService and reads each kind off the current QMimeData
 * by its MIME format names. Every access goes through SystemClipboard, which throws
 * EClipboardError when no QGuiApplication runs. Clipboard() hands out the Qt service unless
 * SetClipboard has installed another.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace {

const QString WmfFormat = QStringLiteral("image/x-wmf");
const QString EmfFormat = QStringLiteral("image/x-emf");

QClipboard &SystemClipboard()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw EClipboardError(QStringLiteral("Cannot open clipboard."));
    return *QGuiApplication::clipboard();
}

const QMimeData *Contents()
{
    return SystemClipboard().mimeData();
}

QString MetafileFormat(const QMimeData &data)
{
    // Of the two metafile formats, the one that comes first in the clipboard's own order wins.
    for (const QString &format : data.formats()) {
        if (format == WmfFormat || format == EmfFormat)
            return format;
    }
    return QString();
}

// The first format on the clipboard that QImageReader decodes; metafiles have
// a kind of their own.
QString PictureFormat(const QMimeData &data)
{
    // Built once, on the first use. QImageReader lists MIME names as bytes, hence the toLatin1
    // below.
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString &format : data.formats()) {
        if (format == WmfFormat || format == EmfFormat || !format.startsWith("image/"))
            continue;
        if (readable.contains(format.toLatin1()))
            return format;
    }
    return QString();
}

// QMimeData::hasText() also holds for a list of files, which is no text here.
bool HoldsPlainText(const QMimeData &data)
{
    for (const QString &format : data.formats()) {
        if (format == QLatin1String("text/plain") || format.startsWith("text/plain;"))
            return true;
    }
    return false;
}

[[noreturn]] void InvalidFormat()
{
    throw EClipboardError(QStringLiteral("Invalid clipboard format"));
}

} // namespace

bool QtClipboardService::HasText()
{
    const QMimeData *data = Contents();
    return data && HoldsPlainText(*data);
}

bool QtClipboardService::HasBitmap()
{
    const QMimeData *data = Contents();
    return data && data->hasImage();
}

bool QtClipboardService::HasMetafile()
{
    const QMimeData *data = Contents();
    return data && !MetafileFormat(*data).isEmpty();
}

bool QtClipboardService::HasPicture()
{
    const QMimeData *data = Contents();
    return data && !PictureFormat(*data).isEmpty();
}

QString QtClipboardService::ReadText()
{
    return SystemClipboard().text();
}

void QtClipboardService::WriteText(const QString &text)
{
    QClipboard &clipboard = SystemClipboard();
    clipboard.clear();
    clipboard.setText(text);
}

ClipboardGraphic QtClipboardService::CopyGraphic(TClipboardGraphicKind kind)
{
    const QMimeData *data = Contents();
    if (!data)
        InvalidFormat();
    ClipboardGraphic graphic;
    graphic.kind = kind;
    // A bitmap is taken as Qt's decoded QImage and the other kinds as the raw bytes of one format,
    // so a metafile or picture goes back on the clipboard exactly as it came.
    if (kind == TClipboardGraphicKind::gkBitmap) {
        graphic.image = qvariant_cast<QImage>(data->imageData());
        if (graphic.image.isNull())
            InvalidFormat();
        return graphic;
    }
    graphic.format =
        kind == TClipboardGraphicKind::gkMetafile ? MetafileFormat(*data) : PictureFormat(*data);
    if (graphic.format.isEmpty())
        InvalidFormat();
    graphic.data = data->data(graphic.format);
    // A format that is listed but has no bytes behind it counts as no graphic.
    if (graphic.data.isEmpty())
        InvalidFormat();
    return graphic;
}

void QtClipboardService::PutGraphic(const ClipboardGraphic &graphic)
{
    QClipboard &clipboard = SystemClipboard();
    // setMimeData makes the clipboard the owner of this object, so it is not deleted here.
    auto *data = new QMimeData;
    if (graphic.kind == TClipboardGraphicKind::gkBitmap)
        data->setImageData(graphic.image);
    else
        data->setData(graphic.format, graphic.data);
    clipboard.clear();
    clipboard.setMimeData(data);
}

namespace {
ClipboardService *g_installed = nullptr;
}

ClipboardService &Clipboard()
{
    // Constructed on the first call. g_installed takes precedence while it is set, and since it is
    // not owned, the service it points to must outlive its installation.
    static QtClipboardService qtService;
    return g_installed ? *g_installed : qtService;
}

void SetClipboard(ClipboardService *service)
{
    g_installed = service;
}
