#pragma once

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The system clipboard behind one interface, so that the text inserter and the
// editor's pop-up menu can be exercised against a scripted double.
//
// The four kinds the program saves and puts back, tested in this order, and
// what each means on the clipboard's MIME data:
// - text: a "text/plain" format (a list of files alone is no text, though
//   QMimeData::hasText() holds for it);
// - bitmap: hasImage(), an image Qt hands over as a QImage (on X11 the
//   platform offers this for any image format it can decode);
// - metafile: the format "image/x-wmf" or "image/x-emf";
// - picture: any other "image/..." format that QImageReader can read, such as
//   "image/png" or "image/svg+xml" (with its plugin).

// A clipboard operation failed, as when the clipboard cannot be opened.
class EClipboardError : public Exception
{
public:
    using Exception::Exception;
};

enum class TClipboardGraphicKind { gkBitmap, gkMetafile, gkPicture };

// A copy of one graphic taken off the clipboard: the bitmap as an image, a
// metafile or picture as the bytes of its one MIME format.
struct ClipboardGraphic
{
    TClipboardGraphicKind kind = TClipboardGraphicKind::gkBitmap;
    QImage image;
    QString format;
    QByteArray data;
};

class ClipboardService
{
public:
    virtual ~ClipboardService() = default;

    // Presence tests; each may throw EClipboardError.
    virtual bool HasText() = 0;
    virtual bool HasBitmap() = 0;
    virtual bool HasMetafile() = 0;
    virtual bool HasPicture() = 0;

    virtual QString ReadText() = 0;
    // Empties the clipboard, then puts the text on it.
    virtual void WriteText(const QString &text) = 0;
    // A copy of the clipboard's graphic of that kind; throws EClipboardError
    // when the clipboard holds none or it cannot be read.
    virtual ClipboardGraphic CopyGraphic(TClipboardGraphicKind kind) = 0;
    // Empties the clipboard, then puts the graphic on it in its own format.
    virtual void PutGraphic(const ClipboardGraphic &graphic) = 0;
};

// The system clipboard through QGuiApplication::clipboard().
class QtClipboardService : public ClipboardService
{
public:
    bool HasText() override;
    bool HasBitmap() override;
    bool HasMetafile() override;
    bool HasPicture() override;
    QString ReadText() override;
    void WriteText(const QString &text) override;
    ClipboardGraphic CopyGraphic(TClipboardGraphicKind kind) override;
    void PutGraphic(const ClipboardGraphic &graphic) override;
};

// The service in use; the Qt implementation unless a test installed another.
ClipboardService &Clipboard();
// Installs a service (nullptr: back to the Qt implementation). Not owned.
void SetClipboard(ClipboardService *service);
