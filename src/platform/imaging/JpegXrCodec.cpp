#include "platform/imaging/JpegXrCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// The library's headers define min and max as macros: they come last.
#include <JXRGlue.h>
#undef min
#undef max

namespace {

// A stored pixel format we show, the one the converter turns it into and the
// QImage format the rows are sent in. Colour without alpha goes as 32-bit
// RGB, the layout the window scales without a converted copy of the picture.
struct ShownFormat
{
    const PKPixelFormatGUID *source;
    const PKPixelFormatGUID *target;
    QImage::Format format;
};

const ShownFormat ShownFormats[] = {
    {&GUID_PKPixelFormat24bppRGB, &GUID_PKPixelFormat24bppRGB, QImage::Format_RGB32},
    {&GUID_PKPixelFormat24bppBGR, &GUID_PKPixelFormat24bppRGB, QImage::Format_RGB32},
    {&GUID_PKPixelFormat32bppBGRA, &GUID_PKPixelFormat32bppRGBA, QImage::Format_RGBA8888},
    {&GUID_PKPixelFormat8bppGray, &GUID_PKPixelFormat8bppGray, QImage::Format_Grayscale8},
};

const ShownFormat *FindShownFormat(const PKPixelFormatGUID &pixelFormat)
{
    for (const ShownFormat &f : ShownFormats)
        if (IsEqualGUID(pixelFormat, *f.source))
            return &f;
    return nullptr;
}

struct StreamClose
{
    void operator()(WMPStream *stream) const { stream->Close(&stream); }
};
struct FactoryRelease
{
    void operator()(PKCodecFactory *factory) const { factory->Release(&factory); }
};
struct DecoderRelease
{
    void operator()(PKImageDecode *decoder) const { decoder->Release(&decoder); }
};
struct ConverterRelease
{
    void operator()(PKFormatConverter *converter) const { converter->Release(&converter); }
};

// Bytes of one row of width pixels of the format.
qint64 RowBytes(const PKPixelFormatGUID *pixelFormat, qint64 width)
{
    PKPixelInfo info{};
    info.pGUIDPixFmt = pixelFormat;
    if (Failed(PixelFormatLookup(&info, LOOKUP_FORWARD)))
        return -1;
    return (qint64(info.cbitUnit) + 7) / 8 * width;
}

// Asks the decoder for the whole picture, unscaled, in its own pixel format;
// the library leaves all of this to its caller.
void PrepareFullDecode(PKImageDecode *decoder, const PKPixelInfo &info)
{
    decoder->WMP.wmiSCP.bfBitstreamFormat = SPATIAL;
    decoder->WMP.wmiSCP.uAlphaMode = (info.grBit & PK_pixfmtHasAlpha) ? 2 : 0;
    decoder->WMP.wmiSCP.sbSubband = SB_ALL;
    decoder->WMP.bIgnoreOverlap = FALSE;
    CWMImageInfo &image = decoder->WMP.wmiI;
    image.cfColorFormat = info.cfColorFormat;
    image.bdBitDepth = info.bdBitDepth;
    image.cBitsPerUnit = info.cbitUnit;
    image.cThumbnailWidth = image.cWidth;
    image.cThumbnailHeight = image.cHeight;
    image.bSkipFlexbits = FALSE;
    image.cROILeftX = 0;
    image.cROITopY = 0;
    image.cROIWidth = image.cWidth;
    image.cROIHeight = image.cHeight;
    // A rotation from the container would need a buffer of another shape;
    // the picture is shown as stored, as the library's own decoder does.
    image.oOrientation = O_NONE;
    image.cPostProcStrength = 0;
}

// Widens a row of 24-bit RGB to QImage's 32-bit RGB (0xffRRGGBB) in place,
// from the end, so that no pixel is overwritten before it is read.
void WidenToRgb32(uchar *row, qint64 width)
{
    for (qint64 x = width - 1; x >= 0; --x) {
        const uchar *rgb = row + 3 * x;
        const quint32 pixel = 0xFF000000u | quint32(rgb[0]) << 16 | quint32(rgb[1]) << 8 | rgb[2];
        memcpy(row + 4 * x, &pixel, sizeof pixel);
    }
}

} // namespace

int JpegXrBandRows(qint64 width, qint64 bandPixels)
{
    constexpr qint64 MacroblockRows = 16;
    const qint64 rows = bandPixels / std::max<qint64>(width, 1) / MacroblockRows * MacroblockRows;
    return int(std::clamp<qint64>(rows, MacroblockRows, 1 << 30));
}

bool DecodeJpegXrBands(const QByteArray &bytes, qint64 maxImageBytes, qint64 bandPixels,
                       JpegXrRowSink &sink)
{
    // The memory stream reads from a writable buffer of its own.
    std::vector<char> data(bytes.cbegin(), bytes.cend());

    PKCodecFactory *rawFactory = nullptr;
    if (Failed(PKCreateCodecFactory(&rawFactory, WMP_SDK_VERSION)))
        return false;
    std::unique_ptr<PKCodecFactory, FactoryRelease> factory(rawFactory);

    WMPStream *rawStream = nullptr;
    if (Failed(CreateWS_Memory(&rawStream, data.data(), data.size())))
        return false;
    std::unique_ptr<WMPStream, StreamClose> stream(rawStream);

    PKImageDecode *rawDecoder = nullptr;
    void **decoderOut = reinterpret_cast<void **>(&rawDecoder);
    if (Failed(factory->CreateCodec(&IID_PKImageWmpDecode, decoderOut)))
        return false;
    std::unique_ptr<PKImageDecode, DecoderRelease> decoder(rawDecoder);
    if (Failed(decoder->Initialize(decoder.get(), stream.get())))
        return false;

    PKPixelInfo info{};
    info.pGUIDPixFmt = &decoder->guidPixFormat;
    const ShownFormat *shown = FindShownFormat(decoder->guidPixFormat);
    if (!shown || Failed(PixelFormatLookup(&info, LOOKUP_FORWARD)))
        return false;
    PrepareFullDecode(decoder.get(), info);

    I32 width = 0;
    I32 height = 0;
    decoder->GetSize(decoder.get(), &width, &height);
    if (width <= 0 || height <= 0 || qint64(width) * qint64(height) * 4 > maxImageBytes)
        return false;
    // The decoder writes its own format, the converter then works in place,
    // and a row may be widened after that: each row must hold the widest.
    const qint64 convertedBytes = RowBytes(shown->target, width);
    const int pixelBits = QImage::toPixelFormat(shown->format).bitsPerPixel();
    const qint64 rowBytes = qint64(width) * pixelBits / 8;
    const qint64 stride = std::max({RowBytes(shown->source, width), convertedBytes, rowBytes});
    if (convertedBytes <= 0 || stride * height > maxImageBytes)
        return false;
    const bool widen = shown->format == QImage::Format_RGB32;

    PKFormatConverter *rawConverter = nullptr;
    if (Failed(factory->CreateFormatConverter(&rawConverter)))
        return false;
    std::unique_ptr<PKFormatConverter, ConverterRelease> converter(rawConverter);
    if (Failed(converter->Initialize(converter.get(), decoder.get(), nullptr, *shown->target)))
        return false;

    if (!sink.Declare({width, height, qint32(shown->format), rowBytes}))
        return false;
    // The library keeps its state between calls and goes on where the last
    // band ended, a macroblock row at a time, so a band that starts and ends
    // on such rows gets exactly its own rows. The last band, shorter, still
    // has a whole band's buffer: the decoder may fill whole macroblocks.
    const int bandRows = JpegXrBandRows(width, bandPixels);
    std::vector<uchar> band(size_t(stride * std::min(bandRows, height)));
    for (I32 top = 0; top < height; top += bandRows) {
        const I32 rows = std::min<I32>(bandRows, height - top);
        const PKRect rect{0, top, width, rows};
        if (Failed(converter->Copy(converter.get(), &rect, band.data(), U32(stride))))
            return false;
        for (qint64 y = 0; y < rows; ++y) {
            if (widen)
                WidenToRgb32(band.data() + y * stride, width);
            if (y > 0)
                memmove(band.data() + y * rowBytes, band.data() + y * stride, size_t(rowBytes));
        }
        if (!sink.Rows(band.data(), rows))
            return false;
    }
    return true;
}
