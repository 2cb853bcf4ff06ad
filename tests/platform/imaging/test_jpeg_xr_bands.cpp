#include "support/JpegXrFixtures.h"

#include "platform/imaging/JpegXrCodec.h"
#include "platform/imaging/JpegXrDecoder.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 MaxImageBytes = 1 << 20;
constexpr qint64 WholePicture = std::numeric_limits<qint32>::max();

// Passes the picture on to the child's pipe and counts the bands it sends.
class CountingSink : public JpegXrRowSink
{
public:
    explicit CountingSink(JpegXrRowSink &pipe) : m_pipe(pipe) {}
    int bands = 0;
    int rows = 0;

    bool Declare(const JpegXrHeader &header) override { return m_pipe.Declare(header); }
    bool Rows(const uchar *data, int count) override
    {
        ++bands;
        rows += count;
        return m_pipe.Rows(data, count);
    }

private:
    JpegXrRowSink &m_pipe;
};

// libjxr runs in a child only, as in the program (it leaks on pictures with
// interleaved alpha). The child fails unless it sent `bands` bands.
QImage DecodeInBands(const QByteArray &bytes, qint64 bandPixels, int bands)
{
    return DecodeInChildProcess(
        [&](JpegXrRowSink &pipe) {
            CountingSink counted(pipe);
            return DecodeJpegXrBands(bytes, MaxImageBytes, bandPixels, counted) &&
                   counted.bands == bands && counted.rows == JpegXrBandedHeight;
        },
        MaxImageBytes, JpegXrSilenceLimitMs);
}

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
// bands that end inside the picture must give the very same pixels.
TEST(JpegXrBands, InBandsThePixelsAreThoseOfOneWholeDecode)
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
        const QImage whole = DecodeInBands(bytes, WholePicture, 1);
        ASSERT_EQ(whole.size(), QSize(JpegXrBandedWidth, JpegXrBandedHeight));
        for (const auto &s : sizes) {
            SCOPED_TRACE(s.bandPixels);
            const QImage banded = DecodeInBands(bytes, s.bandPixels, s.bands);
            ASSERT_FALSE(banded.isNull());
            EXPECT_TRUE(banded == whole);
        }
        EXPECT_TRUE(DecodeJpegXr(bytes, MaxImageBytes) == whole);
    }
}

// The lossless pictures were made from one noise: grey is the red of the
// colour one, and the interleaved alpha one adds alpha falling 255 to 64.
// So the bands, the pipe and the rows put together give the right pixels.
TEST(JpegXrBands, TheLosslessBandedPicturesHoldTheNoiseTheyWereMadeOf)
{
    const auto decode = [](const char *file) { return DecodeInBands(JpegXrBytes(file), 1, 5); };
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
