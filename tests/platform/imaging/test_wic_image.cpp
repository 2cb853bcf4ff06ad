/*
 * Tests TWICImage and AnnouncedFormat. Loading from bytes or a file must find the format from the
 * content, report the size and keep the bytes exactly as given. Text formats, broken or empty
 * input and pictures too large to decode throw EInvalidGraphic and leave the image empty. Saving
 * writes the loaded bytes whatever the file name says, and throws EFileError when the path cannot
 * be written or read.
 */
#include "editors/test_picture_support.h"
#include "support/JpegXrFixtures.h"

#include "platform/imaging/WICImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

TEST(WICImage, RecognisesTheFormatsFromTheBytesAndKeepsThemUnchanged)
{
    const struct {
        QByteArray bytes;
        TWICImageFormat format;
    } cases[] = {
        {PictureBytes("PNG"), TWICImageFormat::wifPng},
        {PictureBytes("BMP"), TWICImageFormat::wifBmp},
        {PictureBytes("JPEG"), TWICImageFormat::wifJpeg},
        {PictureBytes("TIFF"), TWICImageFormat::wifTiff},
        {PictureBytes("ICO"), TWICImageFormat::wifOther},
    };
    for (const auto &c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty());
        TWICImage image;
        image.LoadFromBytes(c.bytes);
        EXPECT_EQ(image.ImageFormat(), c.format);
        // Each PictureBytes call without sizes yields a 16 x 12 picture, so every format shares
        // the same expected size.
        EXPECT_EQ(image.Width(), 16);
        EXPECT_EQ(image.Height(), 12);
        // The bytes come back unchanged, not a re-encoding of the decoded picture.
        EXPECT_EQ(image.Bytes(), c.bytes);
    }
    TWICImage gif;
    gif.LoadFromBytes(TinyGif());
    EXPECT_EQ(gif.ImageFormat(), TWICImageFormat::wifGif);
    EXPECT_EQ(gif.Width(), 1);
}

TEST(WICImage, RefusesTextFormatsBrokenBytesAndNothing)
{
    // XPM and PBM text, a broken PNG, plain text, no bytes and a PPM are all refused, even though
    // some are image formats.
    for (const QByteArray &bytes :
         {XpmText(), BrokenPng(), QByteArray("P1\n2 2\n0 1\n1 0\n"), QByteArray(1024, 'x'),
          QByteArray(), PictureBytes("PPM")}) {
        TWICImage image;
        EXPECT_THROW(image.LoadFromBytes(bytes), EInvalidGraphic)
            << bytes.left(12).toHex().constData();
        // A failed load leaves nothing behind: the image stays Empty.
        EXPECT_TRUE(image.Empty());
    }
}

// What the bytes announce is read from their header alone: a broken picture
// still announces its format, which only its decode refutes.
TEST(WICImage, AnnouncedFormatReadsTheHeaderWithoutDecoding)
{
    // A single byte cut from the end of this JPEG XR picture is already enough for AnnouncedFormat
    // to give no format.
    const QByteArray wdp = JpegXrBytes("bgr24.jxr");
    const struct
    {
        const char *what;
        QByteArray bytes;
        std::optional<TWICImageFormat> format;
    } cases[] = {
        {"PNG", PictureBytes("PNG"), TWICImageFormat::wifPng},
        {"BMP", PictureBytes("BMP"), TWICImageFormat::wifBmp},
        {"JPEG", PictureBytes("JPEG"), TWICImageFormat::wifJpeg},
        {"GIF", TinyGif(), TWICImageFormat::wifGif},
        {"TIFF", PictureBytes("TIFF"), TWICImageFormat::wifTiff},
        {"icon", PictureBytes("ICO"), TWICImageFormat::wifOther},
        {"JPEG XR", wdp, TWICImageFormat::wifWMPhoto},
        {"broken PNG", BrokenPng(), TWICImageFormat::wifPng},
        {"JPEG XR cut off", wdp.left(wdp.size() - 1), std::nullopt},
        {"XPM text", XpmText(), std::nullopt},
        {"PBM text", QByteArray("P1\n2 2\n0 1\n1 0\n"), std::nullopt},
        {"text", QByteArray(1024, 'x'), std::nullopt},
        {"nothing", QByteArray(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AnnouncedFormat(c.bytes), c.format) << c.what;
}

TEST(WICImage, RefusesAPictureTooLargeToDecodeBeforeAllocatingIt)
{
    // A BMP header claiming 100000 x 100000 pixels, followed by no data.
    QByteArray bmp = PictureBytes("BMP", 2, 2);
    const qint32 side = 100000;
    // The BITMAPINFOHEADER width and height fields lie at offsets 18 and 22. 100000 x 100000 is
    // 10^10 pixels, which must be refused rather than allocated.
    memcpy(bmp.data() + 18, &side, 4);
    memcpy(bmp.data() + 22, &side, 4);
    TWICImage image;
    EXPECT_THROW(image.LoadFromBytes(bmp), EInvalidGraphic);
}

TEST(WICImage, SavesTheLoadedBytesWhateverTheFileNameSays)
{
    QTemporaryDir dir;
    const QByteArray png = PictureBytes("PNG");
    TWICImage image;
    image.LoadFromBytes(png);
    // A .bmp name with PNG bytes: the saved file holds the PNG bytes unchanged.
    const QString path = dir.filePath("picture.bmp");
    image.SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);

    // A folder where the file must go cannot be written.
    QDir(dir.path()).mkdir("taken");
    // The path names an existing directory, so opening it as a file fails.
    EXPECT_THROW(image.SaveToFile(dir.filePath("taken")), EFileError);
    // An image that was never loaded has no bytes to save and throws EInvalidGraphic.
    EXPECT_THROW(TWICImage().SaveToFile(dir.filePath("empty.png")), EInvalidGraphic);
}

TEST(WICImage, LoadsFromFilesAndReportsUnreadableOnes)
{
    QTemporaryDir dir;
    const QByteArray jpeg = PictureBytes("JPEG");
    QFile file(dir.filePath("a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    TWICImage image;
    image.LoadFromFile(file.fileName());
    EXPECT_EQ(image.ImageFormat(), TWICImageFormat::wifJpeg);
    EXPECT_EQ(image.Bytes(), jpeg);
    // A missing file throws EFileError, not EInvalidGraphic.
    EXPECT_THROW(image.LoadFromFile(dir.filePath("missing.png")), EFileError);
}
