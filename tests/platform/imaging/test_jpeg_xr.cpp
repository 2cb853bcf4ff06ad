/*
 * Tests JPEG XR support: decoding each fixture through TWICImage, recognising the format by its
 * leading bytes, refusing cut-off or damaged data, and the byte limit taken by DecodeJpegXr. The
 * local helpers edit copies of fixture bytes. Flipped XORs one byte, WithLe32 and Le32 write and
 * read little-endian 32-bit values, and EntryOf finds a tag's directory entry, so a case can alter
 * one chosen field. Each case pairs altered bytes with the outcome expected from
 * JpegXrDataComplete, IsJpegXr or LoadFromBytes.
 */
#include "support/JpegXrFixtures.h"

#include "platform/imaging/JpegXrContainer.h"
#include "platform/imaging/JpegXrDecoder.h"
#include "platform/imaging/WICImage.h"

#include <gtest/gtest.h>

namespace {

// The bytes are taken by value, so the fixture stays as loaded and each case gets its own altered
// copy; a mask of 0x01 turns 0x0C into 0x0D.
QByteArray Flipped(QByteArray bytes, int at, quint8 mask)
{
    bytes[at] = char(quint8(bytes[at]) ^ mask);
    return bytes;
}

QByteArray WithLe32(QByteArray bytes, int at, quint32 value)
{
    // Lowest byte first: the value 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
    return bytes;
}

quint32 Le32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    // Reads from the highest byte down, so the byte at `at` ends up least significant, undoing
    // WithLe32.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// Where the directory entry of a tag stands in a fixture (its value at +8).
int EntryOf(const QByteArray &bytes, quint16 tag)
{
    // The fixtures keep their directory at this offset; the offset stored at byte 4 is not read
    // here.
    const int directory = 0x20;
    // The entry count is a little-endian 16-bit value; entries of 12 bytes follow it, each
    // starting with its tag, so entry 1 starts at 0x2E.
    const int count = quint8(bytes[directory]) | quint8(bytes[directory + 1]) << 8;
    for (int i = 0; i < count; ++i) {
        const int entry = directory + 2 + 12 * i;
        if ((quint8(bytes[entry]) | quint8(bytes[entry + 1]) << 8) == tag)
            return entry;
    }
    // A missing tag gives -1, which callers see as 7 once they add 8.
    return -1;
}

} // namespace

TEST(JpegXr, EachKindDecodesWithItsSizePixelsAndUnchangedBytes)
{
    for (const JpegXrFixture &f : JpegXrFixtures) {
        SCOPED_TRACE(f.file);
        const QByteArray bytes = JpegXrBytes(f.file);
        ASSERT_FALSE(bytes.isEmpty());
        TWICImage image;
        image.LoadFromBytes(bytes);
        EXPECT_EQ(image.ImageFormat(), TWICImageFormat::wifWMPhoto);
        EXPECT_EQ(image.Width(), JpegXrWidth);
        EXPECT_EQ(image.Height(), JpegXrHeight);
        // The image must keep the bytes it was loaded from, unchanged.
        EXPECT_EQ(image.Bytes(), bytes);
        EXPECT_EQ(image.Image().hasAlphaChannel(), f.alpha);
        EXPECT_EQ(image.Image().isGrayscale(), f.grey);
        EXPECT_EQ(JpegXrPixelMismatch(f, image.Image()), "");
    }
}

TEST(JpegXr, OnlyTheSignatureSendsBytesToTheJpegXrDecoder)
{
    // From these cases, "II" followed by 0xBC is enough to be recognised even when nothing
    // follows, while "II*" (TIFF), the "MM" order and anything shorter than three bytes are not.
    const struct
    {
        QByteArray bytes;
        bool jpegXr;
    } cases[] = {
        {JpegXrBytes("grey8.jxr"), true},
        {QByteArray("II\xBC", 3), true},
        {QByteArray("II\xBC\x01", 4), true},
        {QByteArray("II*\0", 4), false}, // TIFF
        {QByteArray("MM\0\xBC", 4), false},
        {QByteArray("II", 2), false},
        {QByteArray(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsJpegXr(c.bytes), c.jpegXr) << c.bytes.left(4).toHex().constData();
}

TEST(JpegXr, EveryCutOffValueIsRefused)
{
    for (const JpegXrFixture &f : JpegXrFixtures) {
        SCOPED_TRACE(f.file);
        const QByteArray bytes = JpegXrBytes(f.file);
        ASSERT_TRUE(JpegXrDataComplete(bytes));
        // Every shorter prefix, the empty one included, must be judged incomplete, so the check
        // has to account for each region up to the last byte.
        for (int size = 0; size < bytes.size(); ++size)
            ASSERT_FALSE(JpegXrDataComplete(bytes.left(size))) << size;
    }
    // Through the imaging layer: within the header, the directory, the
    // picture's coded data, the alpha plane, one byte short.
    const QByteArray planar = JpegXrBytes("bgra32-planar-alpha.jxr");
    for (int size : {3, 8, 40, 200, 600, 900, int(planar.size()) - 1}) {
        TWICImage image;
        // A refused load raises EInvalidGraphic and must leave the image empty rather than holding
        // part of a picture.
        EXPECT_THROW(image.LoadFromBytes(planar.left(size)), EInvalidGraphic) << size;
        EXPECT_TRUE(image.Empty());
    }
}

TEST(JpegXr, TheDirectoryMustLocateTheCodedDataWithinTheBytes)
{
    const QByteArray rgb = JpegXrBytes("bgr24.jxr");
    const QByteArray planar = JpegXrBytes("bgra32-planar-alpha.jxr");
    const int size = int(rgb.size());
    const int image = EntryOf(rgb, 0xBCC0) + 8;
    const int imageBytes = EntryOf(rgb, 0xBCC1) + 8;
    const int pixelFormat = EntryOf(rgb, 0xBC01) + 8;
    const int alpha = EntryOf(planar, 0xBCC2) + 8;
    const int alphaBytes = EntryOf(planar, 0xBCC3) + 8;
    // Values above 8 show that EntryOf found the tag, since a missing one gives 7.
    ASSERT_GT(image, 8);
    ASSERT_GT(alpha, 8);
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool complete;
    } cases[] = {
        {"as made", rgb, true},
        {"directory beyond the end", WithLe32(rgb, 4, quint32(size)), false},
        {"directory entries beyond the end", Flipped(rgb, 0x21, 0x10), false},
        {"pixel format beyond the end", WithLe32(rgb, pixelFormat, quint32(size - 15)), false},
        {"no pixel format", Flipped(rgb, pixelFormat - 8, 0x40), false},
        {"no picture offset", Flipped(rgb, image - 8, 0x40), false},
        {"picture offset 0", WithLe32(rgb, image, 0), false},
        {"picture beyond the end", WithLe32(rgb, image, quint32(size)), false},
        {"picture one byte longer", WithLe32(rgb, imageBytes, quint32(size) - Le32(rgb, image) + 1),
         false},
        {"picture ending at the end", WithLe32(rgb, imageBytes, quint32(size) - Le32(rgb, image)),
         true},
        {"picture of no bytes", WithLe32(rgb, imageBytes, 0), false},
        {"alpha plane as made (its end offset for a length)", planar, true},
        {"alpha plane with its true length",
         WithLe32(planar, alphaBytes, quint32(planar.size() - Le32(planar, alpha))), true},
        {"alpha plane beyond the end", WithLe32(planar, alpha, quint32(planar.size())), false},
        {"alpha plane one byte longer", WithLe32(planar, alphaBytes, planar.size() + 1), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JpegXrDataComplete(c.bytes), c.complete) << c.what;
}

TEST(JpegXr, DamagedValuesAreRefusedAndTheLibrarysCrashesStayOutside)
{
    const QByteArray rgb = JpegXrBytes("bgr24.jxr");
    ASSERT_EQ(quint8(rgb[23]), 0x0C); // the last byte of the 24bppBGR format's GUID
    const struct
    {
        const char *what;
        int at;
        quint8 mask;
    } cases[] = {
        // Each of these kills the process that runs libjxr on it.
        {"orientation out of range: a failed assertion", 54, 0xFF},
        {"a coding parameter of zero: a division by zero", 145, 0xFF},
        {"a bit of the coded data: a wild pointer", 250, 0x01},
        {"a resolution entry made an orientation: a failed assertion", 82, 0x80},
        // Refused by the library or by the program.
        {"a directory offset off by one", 4, 0x01},
        {"a bitstream version it does not know", 3, 0x02},
        {"an unknown pixel format", 23, 0xFF},
        {"48-bit RGB, a format not shown", 23, 0x0C ^ 0x15},
    };
    // The test process survives the first four cases only if the damaged data is refused without
    // crashing, so getting through the loop is part of the check.
    for (const auto &c : cases) {
        TWICImage image;
        EXPECT_THROW(image.LoadFromBytes(Flipped(rgb, c.at, c.mask)), EInvalidGraphic) << c.what;
        EXPECT_TRUE(image.Empty()) << c.what;
    }
    // Still decoding afterwards.
    TWICImage image;
    image.LoadFromBytes(rgb);
    EXPECT_EQ(image.Width(), JpegXrWidth);
}

TEST(JpegXr, PicturesOverTheSizeLimitAreRefused)
{
    // The limit is in bytes at 4 per pixel: one byte under what the picture needs gives a null
    // image, and exactly that many bytes decode at full size.
    const qint64 pictureBytes = qint64(JpegXrWidth) * JpegXrHeight * 4;
    for (const JpegXrFixture &f : JpegXrFixtures) {
        const QByteArray bytes = JpegXrBytes(f.file);
        EXPECT_TRUE(DecodeJpegXr(bytes, pictureBytes - 1).isNull()) << f.file;
        EXPECT_EQ(DecodeJpegXr(bytes, pictureBytes).size(), QSize(JpegXrWidth, JpegXrHeight))
            << f.file;
    }
}
