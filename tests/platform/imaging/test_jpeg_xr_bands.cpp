#include "support/JpegXrFixtures.h"

#include "platform/imaging/JpegXrCodec.h"
#include "platform/imaging/JpegXrDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

constexpr qint64 MaxImageBytes = 1 << 20;
constexpr qint64 WholePicture = std::numeric_limits<qint32>::max();

// Takes the picture in this process, band by band, as the pipe would.
class ImageSink : public JpegXrRowSink
{
public:
    QImage image;
    int rowsTaken = 0;
    int bands = 0;

    bool Declare(const JpegXrHeader &header) override
    {
        image = QImage(header.width, header.height, QImage::Format(header.format));
        rowBytes = header.rowBytes;
        return !image.isNull();
    }
    bool Rows(const uchar *rows, int count) override
    {
        if (rowsTaken + count > image.height())
            return false;
        for (int i = 0; i < count; ++i)
            memcpy(image.scanLine(rowsTaken++), rows + i * rowBytes, size_t(rowBytes));
        ++bands;
        return true;
    }

private:
    qint64 rowBytes = 0;
};

} // namespace

TEST(JpegXrBands, BandsAreWholeMacroblockRowsOfAboutTheAskedPixels)
{
    const struct
    {
        qint64 width;
        qint64 bandPixels;
        int rows;
    } cases[] = {
        {45, 1, 16}, // never less than one macroblock row
        {45, 45 * 32, 32},
        {45, 45 * 47, 32},               // rounded down to whole macroblock rows
        {10000, JpegXrBandPixels, 96},   // an 80 MP camera picture: 84 bands
        {1 << 18, JpegXrBandPixels, 16}, // one macroblock row is four bands
        {1, JpegXrBandPixels, 1 << 20},
        {1, qint64(1) << 40, 1 << 30}, // stays an int
    };
    for (const auto &c : cases)
        EXPECT_EQ(JpegXrBandRows(c.width, c.bandPixels), c.rows)
            << c.width << " wide, " << c.bandPixels << " pixels";
}

// One band for the whole picture is the library's plain decode of it;
// bands that end inside the picture must give the very same pixels, also
// through the child and its pipe.
TEST(JpegXrBands, InBandsThroughTheChildThePixelsAreThoseOfOneWholeDecode)
{
    const struct
    {
        qint64 bandPixels;
        int bands;
    } sizes[] = {
        {1, 5}, // 4 x 16 rows and 6
        {JpegXrBandedWidth * 32, 3},
        {JpegXrBandedWidth * 48, 2},
        {JpegXrBandPixels, 1},
    };
    for (const char *file : JpegXrBandedFixtures) {
        SCOPED_TRACE(file);
        const QByteArray bytes = JpegXrBytes(file);
        ASSERT_FALSE(bytes.isEmpty());
        ImageSink whole;
        ASSERT_TRUE(DecodeJpegXrBands(bytes, MaxImageBytes, WholePicture, whole));
        ASSERT_EQ(whole.image.size(), QSize(JpegXrBandedWidth, JpegXrBandedHeight));
        ASSERT_EQ(whole.bands, 1);
        for (const auto &s : sizes) {
            SCOPED_TRACE(s.bandPixels);
            ImageSink inProcess;
            ASSERT_TRUE(DecodeJpegXrBands(bytes, MaxImageBytes, s.bandPixels, inProcess));
            EXPECT_EQ(inProcess.bands, s.bands);
            EXPECT_EQ(inProcess.rowsTaken, JpegXrBandedHeight);
            EXPECT_TRUE(inProcess.image == whole.image);
            const QImage child = DecodeInChildProcess(
                [&](JpegXrRowSink &sink) {
                    return DecodeJpegXrBands(bytes, MaxImageBytes, s.bandPixels, sink);
                },
                MaxImageBytes, JpegXrSilenceLimitMs);
            EXPECT_TRUE(child == whole.image);
        }
        EXPECT_TRUE(DecodeJpegXr(bytes, MaxImageBytes) == whole.image);
    }
}

// The lossless pictures were made from one noise: grey is the red of the
// colour one, and the interleaved alpha one adds alpha falling 255 to 64.
TEST(JpegXrBands, TheLosslessBandedPicturesHoldTheNoiseTheyWereMadeOf)
{
    const auto decode = [](const char *file) {
        ImageSink sink;
        EXPECT_TRUE(DecodeJpegXrBands(JpegXrBytes(file), MaxImageBytes, 1, sink)) << file;
        return sink.image;
    };
    const QImage rgb = decode("banded-bgr24.jxr");
    const QImage grey = decode("banded-grey8.jxr");
    const QImage rgba = decode("banded-bgra32-interleaved-alpha.jxr");
    ASSERT_EQ(rgb.size(), QSize(JpegXrBandedWidth, JpegXrBandedHeight));
    ASSERT_EQ(grey.size(), rgb.size());
    ASSERT_EQ(rgba.size(), rgb.size());
    int distinct = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const int alpha = 255 - y * 191 / (JpegXrBandedHeight - 1);
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            ASSERT_EQ(grey.pixelColor(x, y), QColor(c.red(), c.red(), c.red())) << x << "," << y;
            QColor withAlpha = c;
            withAlpha.setAlpha(alpha);
            ASSERT_EQ(rgba.pixelColor(x, y), withAlpha) << x << "," << y;
            distinct += c != rgb.pixelColor(0, 0);
        }
    }
    EXPECT_GT(distinct, rgb.width() * rgb.height() / 2);
}
