/*
 * Unit tests of the picture helpers, with no window. They check BlobSizeText's units and rounding
 * under fixed locales, format names and export filters per TWICImageFormat, and GraphicBytes's
 * handling of a leading header.
 */
#include "editors/BlobPicture.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Sets the default locale for one test and restores the earlier default on destruction.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    // Default-constructed before the constructor body runs, so it captures the default in force
    // before setDefault.
    QLocale m_previous;
};

} // namespace

TEST(BlobSizeText, SwitchesUnitsAboveTheThresholds)
{
    LocaleScope c(QLocale::c());
    EXPECT_EQ(BlobSizeText(0), "0 Bytes");
    EXPECT_EQ(BlobSizeText(1024), "1024 Bytes");
    // Above 1024 the unit turns to KBytes; above 1048576 (1024*1024) it turns to MBytes, so
    // 1048576 itself shows as 1024.0 KBytes.
    EXPECT_EQ(BlobSizeText(1025), "1.0 KBytes");
    EXPECT_EQ(BlobSizeText(1500), "1.5 KBytes");
    EXPECT_EQ(BlobSizeText(1048576), "1024.0 KBytes");
    EXPECT_EQ(BlobSizeText(1048577), "1.0 MBytes");
    // 1996*1024*1024 = 2092957696, still within a 32-bit int.
    EXPECT_EQ(BlobSizeText(1996 * 1024 * 1024), "1996.0 MBytes");
}

TEST(BlobSizeText, RoundsToOneDecimalWithTheLocalesSeparator)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(BlobSizeText(1500), "1,5 KBytes");
    EXPECT_EQ(BlobSizeText(1996), "1,9 KBytes");   // 1.949...
    EXPECT_EQ(BlobSizeText(2000), "2,0 KBytes");   // 1.953... rounds up
    // 5342880 / 1048576 = 5.095..., which rounds to 5,1.
    EXPECT_EQ(BlobSizeText(5 * 1048576 + 100000), "5,1 MBytes");
}

TEST(PictureFormats, NameAndExportFilterForEachFormat)
{
    EXPECT_EQ(PictureFormatName(TWICImageFormat::wifBmp), "BMP");
    EXPECT_EQ(PictureFormatName(TWICImageFormat::wifJpeg), "JPEG");
    EXPECT_EQ(PictureFormatName(TWICImageFormat::wifWMPhoto), "WDP");
    EXPECT_EQ(PictureFormatName(TWICImageFormat::wifOther), "OTHER");
    // ShownFormatName replaces only "OTHER"; other names pass unchanged.
    EXPECT_EQ(ShownFormatName("OTHER"), "ICO or other format");
    EXPECT_EQ(ShownFormatName("PNG"), "PNG");
    EXPECT_EQ(PictureExportFilter(TWICImageFormat::wifPng), "PNG (*.png)|*.png");
    // Each filter is pipe-separated label and pattern pairs; JPEG offers two extensions.
    EXPECT_EQ(PictureExportFilter(TWICImageFormat::wifJpeg),
              "JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg");
    EXPECT_EQ(PictureExportFilter(TWICImageFormat::wifTiff), "TIFF (*.tif)|*.tif");
    EXPECT_EQ(PictureExportFilter(TWICImageFormat::wifWMPhoto),
              "Windows Media Photo (*.wdp)|*.wdp");
    EXPECT_EQ(PictureExportFilter(TWICImageFormat::wifOther),
              "Icon File (*.ico)|*.ico|Other (*.*)|*.*");
}

TEST(GraphicBytes, SkipsOnlyAMatchingLegacyHeader)
{
    const QByteArray body("\x89PNG rest", 9);
    QByteArray header("\x01\x00\x00\x01\x09\x00\x00\x00", 8);
    // The header as given is removed, leaving the body.
    EXPECT_EQ(GraphicBytes(header + body), body);
    header[4] = 8;   // a length that does not match passes whole
    EXPECT_EQ(GraphicBytes(header + body), header + body);
    // Input without the header, and empty input, come back unchanged.
    EXPECT_EQ(GraphicBytes(body), body);
    EXPECT_EQ(GraphicBytes(QByteArray()), QByteArray());
}
