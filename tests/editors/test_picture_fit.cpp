#include "editors/PictureFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Gradients in every channel, alpha falling from the top, and a grain of
// 0 to 3 so that no two neighbours are alike.
QImage Picture(QImage::Format format, int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grain = (x * 7 + y * 13) % 4;
            picture.setPixel(x, y,
                             qRgba(x * 250 / width + grain, y * 250 / height + grain,
                                   (x + y) * 250 / (width + height) + grain,
                                   255 - y * 200 / height));
        }
    return picture.convertToFormat(format);
}

// The largest difference of a channel, both in premultiplied ARGB.
int Difference(const QImage &a, const QImage &b)
{
    const QImage one = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage two = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb p = one.pixel(x, y), q = two.pixel(x, y);
            most = std::max({most, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                             std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

} // namespace

// The panel's picture is what Qt's smooth scaling gives: exactly for the
// formats it scales as they are and for pictures not much bigger than the
// area, within a few levels where a big picture is reduced in strips first.
TEST(PictureFit, FitsTheAreaAsQtsSmoothScalingDoes)
{
    const struct
    {
        const char *what;
        QImage::Format format;
        QSize picture, area;
        int tolerance;
    } cases[] = {
        {"32-bit RGB, as it is", QImage::Format_RGB32, {400, 300}, {100, 100}, 0},
        {"RGBA, reduced", QImage::Format_RGBA8888, {400, 300}, {100, 100}, 3},
        {"grey, reduced", QImage::Format_Grayscale8, {400, 300}, {100, 100}, 3},
        {"ARGB from a PNG, reduced", QImage::Format_ARGB32, {403, 301}, {61, 200}, 4},
        {"grey, edges of partial blocks", QImage::Format_Grayscale8, {405, 307}, {37, 29}, 3},
        {"grey, under twice the area", QImage::Format_Grayscale8, {150, 100}, {100, 100}, 0},
        {"grey, bigger than the picture", QImage::Format_Grayscale8, {40, 30}, {100, 100}, 0},
        {"RGBA, a line", QImage::Format_RGBA8888, {1000, 10}, {50, 50}, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = Picture(c.format, c.picture.width(), c.picture.height());
        const QImage qt = picture.scaled(c.area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QImage fit = ScaledToFit(picture, c.area);
        ASSERT_EQ(fit.size(), qt.size());
        EXPECT_LE(Difference(fit, qt), c.tolerance);
        EXPECT_EQ(fit.hasAlphaChannel(), picture.hasAlphaChannel());
    }
    EXPECT_TRUE(ScaledToFit(QImage(), {10, 10}).isNull());
    EXPECT_TRUE(ScaledToFit(Picture(QImage::Format_RGB32, 4, 4), {0, 10}).isNull());
}
