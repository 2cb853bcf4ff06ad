#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>

// The JPEG XR pictures under tests/fixtures/jpegxr (the README there says how
// they were made): 20 x 14 pixels, red at the top fading to blue at the
// bottom (grey: black to white; alpha: 255 to 64).
struct JpegXrFixture
{
    const char *file;
    bool alpha;
    bool grey;
    int tolerance; // per channel: the lossy one is not exact
};

inline constexpr JpegXrFixture JpegXrFixtures[] = {
    {"bgr24.jxr", false, false, 1},
    {"rgb24.jxr", false, false, 1},
    {"bgr24-lossy.jxr", false, false, 12},
    {"bgra32-planar-alpha.jxr", true, false, 1},
    {"bgra32-interleaved-alpha.jxr", true, false, 1},
    {"grey8.jxr", false, true, 1},
};

inline constexpr int JpegXrWidth = 20;
inline constexpr int JpegXrHeight = 14;

// 45 x 70 pixels of noise (see the README): several macroblock rows of 16
// and a part of one, for decodes in bands.
inline constexpr const char *JpegXrBandedFixtures[] = {
    "banded-bgr24.jxr",
    "banded-bgr24-lossy.jxr",
    "banded-bgra32-planar-alpha.jxr",
    "banded-bgra32-interleaved-alpha.jxr",
    "banded-grey8.jxr",
};

inline constexpr int JpegXrBandedWidth = 45;
inline constexpr int JpegXrBandedHeight = 70;

inline QByteArray JpegXrBytes(const char *file)
{
    QFile f(QStringLiteral(CORVANE_TEST_FIXTURES "/jpegxr/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The colour row y of a fixture should have.
inline QColor JpegXrExpectedColor(const JpegXrFixture &fixture, int y)
{
    const double t = double(y) / (JpegXrHeight - 1);
    if (fixture.grey)
        return QColor::fromRgb(qRound(255 * t), qRound(255 * t), qRound(255 * t));
    return QColor::fromRgb(qRound(255 * (1 - t)), 0, qRound(255 * t),
                           fixture.alpha ? qRound(255 - 191 * t) : 255);
}

// The first pixel that differs from the gradient by more than the fixture's
// tolerance, as "x,y: got, want", or empty when every pixel matches.
inline std::string JpegXrPixelMismatch(const JpegXrFixture &fixture, const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QColor want = JpegXrExpectedColor(fixture, y);
        for (int x = 0; x < image.width(); ++x) {
            const QColor got = image.pixelColor(x, y);
            if (std::abs(got.red() - want.red()) > fixture.tolerance ||
                std::abs(got.green() - want.green()) > fixture.tolerance ||
                std::abs(got.blue() - want.blue()) > fixture.tolerance ||
                std::abs(got.alpha() - want.alpha()) > fixture.tolerance)
                return QStringLiteral("%1,%2: %3, %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.name(QColor::HexArgb), want.name(QColor::HexArgb))
                    .toStdString();
        }
    }
    return {};
}
