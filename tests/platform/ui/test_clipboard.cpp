/*
 * Tests QtClipboardService against the application's clipboard. Each case puts QMimeData there
 * directly, then asks the service which of four kinds it holds, or copies a graphic out as a
 * ClipboardGraphic and puts it back. Image data counts as a bitmap, image/x-emf and image/x-wmf as
 * a metafile, and a PNG as a picture. The last test covers the global accessor. All tests share
 * the one application clipboard, so each sets the content before it checks anything.
 */
#include "support/PictureBytes.h"
#include "platform/ui/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>

namespace {

// QClipboard takes ownership of the data and deletes it when the data is replaced, so every caller
// passes a newly allocated QMimeData.
void Put(QMimeData *data)
{
    QGuiApplication::clipboard()->setMimeData(data);
}

QMimeData *WithFormat(const QString &format, const QByteArray &bytes)
{
    auto *data = new QMimeData;
    data->setData(format, bytes);
    return data;
}

} // namespace

TEST(QtClipboardService, MapsMimeDataToTheFourKinds)
{
    QtClipboardService clipboard;
    struct Case
    {
        const char *name;
        std::function<QMimeData *()> make;
        bool text, bitmap, metafile, picture;
    };
    const Case cases[] = {
        {"text",
         [] {
             auto *d = new QMimeData;
             d->setText("t");
             return d;
         },
         true, false, false, false},
        {"image",
         [] {
             auto *d = new QMimeData;
             d->setImageData(QImage(2, 2, QImage::Format_RGB32));
             return d;
         },
         false, true, false, false},
        {"enhanced metafile", [] { return WithFormat("image/x-emf", "EMF"); }, false, false, true,
         false},
        {"metafile", [] { return WithFormat("image/x-wmf", "WMF"); }, false, false, true, false},
        {"png", [] { return WithFormat("image/png", PictureBytes("PNG")); }, false, false, false, true},
        {"unreadable image type", [] { return WithFormat("image/x-nothing", "?"); }, false, false,
         false, false},
        {"file list", [] { return WithFormat("text/uri-list", "file:///x"); }, false, false, false,
         false},
        {"nothing", [] { return new QMimeData; }, false, false, false, false},
    };
    // The text case has no image format, and a file list counts as none of the four kinds, nor
    // does an image type that cannot be read.
    for (const Case &c : cases) {
        Put(c.make());
        EXPECT_EQ(clipboard.HasText(), c.text) << c.name;
        EXPECT_EQ(clipboard.HasBitmap(), c.bitmap) << c.name;
        EXPECT_EQ(clipboard.HasMetafile(), c.metafile) << c.name;
        EXPECT_EQ(clipboard.HasPicture(), c.picture) << c.name;
    }
}

TEST(QtClipboardService, GraphicsGoOutAndComeBackUnchanged)
{
    QtClipboardService clipboard;

    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    auto *bitmap = new QMimeData;
    bitmap->setImageData(image);
    Put(bitmap);
    // WriteText then replaces the clipboard, and putting the copy back restores the bitmap without
    // the text, so PutGraphic replaces the content instead of adding to it.
    const ClipboardGraphic bitmapCopy = clipboard.CopyGraphic(TClipboardGraphicKind::gkBitmap);
    clipboard.WriteText("x");
    EXPECT_FALSE(clipboard.HasBitmap());
    clipboard.PutGraphic(bitmapCopy);
    EXPECT_TRUE(clipboard.HasBitmap());
    EXPECT_FALSE(clipboard.HasText());
    EXPECT_EQ(qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()), image);

    const QByteArray png = PictureBytes("PNG");
    auto *picture = WithFormat("image/png", png);
    picture->setData("image/x-emf", "EMF");
    Put(picture);
    // This clipboard offers both PNG and EMF, and each copy keeps only the format of its own kind.
    const ClipboardGraphic metafileCopy = clipboard.CopyGraphic(TClipboardGraphicKind::gkMetafile);
    const ClipboardGraphic pictureCopy = clipboard.CopyGraphic(TClipboardGraphicKind::gkPicture);
    EXPECT_EQ(metafileCopy.format, "image/x-emf");
    EXPECT_EQ(pictureCopy.format, "image/png");

    // Putting the picture back gives PNG alone, and putting the metafile back removes the picture.
    clipboard.PutGraphic(pictureCopy);
    const QMimeData *back = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(back->data("image/png"), png);
    EXPECT_FALSE(back->hasFormat("image/x-emf"));
    clipboard.PutGraphic(metafileCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("image/x-emf"), "EMF");
    EXPECT_FALSE(clipboard.HasPicture());
}

TEST(QtClipboardService, CopyingAnAbsentGraphicFails)
{
    QtClipboardService clipboard;
    clipboard.WriteText("only text");
    // Each absent kind throws EClipboardError and leaves the text in place.
    EXPECT_THROW(clipboard.CopyGraphic(TClipboardGraphicKind::gkBitmap), EClipboardError);
    EXPECT_THROW(clipboard.CopyGraphic(TClipboardGraphicKind::gkMetafile), EClipboardError);
    EXPECT_THROW(clipboard.CopyGraphic(TClipboardGraphicKind::gkPicture), EClipboardError);
    EXPECT_EQ(clipboard.ReadText(), "only text");
}

TEST(QtClipboardService, WritingTextReplacesEverythingElse)
{
    QtClipboardService clipboard;
    auto *data = WithFormat("image/png", PictureBytes("PNG"));
    data->setHtml("<b>x</b>");
    Put(data);
    // WriteText clears the HTML and the PNG as well, not just the text.
    clipboard.WriteText("plain");
    const QMimeData *now = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(now->text(), "plain");
    EXPECT_FALSE(now->hasHtml());
    EXPECT_FALSE(now->hasFormat("image/png"));
}

TEST(ClipboardAccessor, InstallsAndRemovesAService)
{
    // Before SetClipboard is called, the accessor gives a QtClipboardService.
    EXPECT_NE(dynamic_cast<QtClipboardService *>(&Clipboard()), nullptr);
    QtClipboardService other;
    SetClipboard(&other);
    EXPECT_EQ(&Clipboard(), &other);
    // `other` is local, so it is removed before it goes out of scope; nullptr brings back a
    // QtClipboardService that is not the test's object.
    SetClipboard(nullptr);
    EXPECT_NE(&Clipboard(), &other);
    EXPECT_NE(dynamic_cast<QtClipboardService *>(&Clipboard()), nullptr);
}
