/*
 * Scales a picture into an area while keeping its aspect ratio. Formats Qt scales without
 * converting go straight to QImage::scaled. Other formats at least twice the target in both
 * directions are first shrunk by a whole factor with a box average, converting only one strip of
 * rows at a time, then scaled smoothly the rest of the way. The factor is how many whole times the
 * picture covers the target in its tighter direction, so the reduced image is never smaller than
 * the target.
 */
#include "editors/PictureFit.h"

#include <algorithm>
#include <vector>

namespace {

// Only these four formats go straight to Qt's smooth scaling.
bool ScalesAsItIs(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The picture with each block of factor x factor pixels (fewer at the right
// and bottom edges) averaged into one, in premultiplied ARGB so that alpha
// weighs the colours. Only a strip of factor rows is converted at a time.
QImage BoxReduced(const QImage &picture, int factor)
{
    // With an alpha channel the work is premultiplied, so transparent pixels add no colour to the
    // averages. Opaque pictures use RGB32.
    const QImage::Format work =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const int width = picture.width(), height = picture.height();
    // The result is rounded up so partial blocks at the edges still get a pixel: width 10 with
    // factor 3 gives 4.
    const int reducedWidth = (width + factor - 1) / factor;
    QImage reduced(reducedWidth, (height + factor - 1) / factor, work);
    // A failed allocation yields a null image, which is returned as it is.
    if (reduced.isNull())
        return reduced;
    // Each output column has four 64-bit sums (alpha, red, green, blue), cleared and reused for
    // each strip.
    std::vector<quint64> sums(size_t(reducedWidth) * 4);
    for (int top = 0; top < height; top += factor) {
        const int rows = std::min(factor, height - top);
        // The view wraps the source rows without converting them. The colour table carries over
        // for indexed formats, so only this strip is converted.
        QImage view(picture.constScanLine(top), width, rows, picture.bytesPerLine(),
                    picture.format());
        view.setColorTable(picture.colorTable());
        const QImage strip = view.convertToFormat(work);
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = 0; y < rows; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(strip.constScanLine(y));
            for (int block = 0; block < reducedWidth; ++block) {
                // Per-row block sums stay within factor × 255 each before they are added into the
                // 64-bit totals.
                quint32 a = 0, r = 0, g = 0, b = 0;
                for (int x = block * factor, end = std::min(x + factor, width); x < end; ++x) {
                    const QRgb pixel = line[x];
                    a += pixel >> 24;
                    r += (pixel >> 16) & 0xFF;
                    g += (pixel >> 8) & 0xFF;
                    b += pixel & 0xFF;
                }
                quint64 *sum = &sums[size_t(block) * 4];
                sum[0] += a;
                sum[1] += r;
                sum[2] += g;
                sum[3] += b;
            }
        }
        // top / factor is the output row of this strip.
        auto *out = reinterpret_cast<QRgb *>(reduced.scanLine(top / factor));
        for (int x = 0; x < reducedWidth; ++x) {
            // The pixel count shrinks at the edges. With width 10 and factor 3, the last column is
            // 1 pixel across, times the strip's rows.
            const quint64 count = quint64(rows) * std::min(factor, width - x * factor);
            const quint64 *sum = &sums[size_t(x) * 4];
            // The mean is rounded to nearest: a total of 7 over a count of 2 gives (7 + 1) / 2 =
            // 4.
            const auto mean = [count](quint64 total) { return int((total + count / 2) / count); };
            out[x] = qRgba(mean(sum[1]), mean(sum[2]), mean(sum[3]), mean(sum[0]));
        }
    }
    return reduced;
}

} // namespace

QImage ScaledToFit(const QImage &picture, const QSize &area)
{
    // An empty picture or area gives a null image.
    if (picture.isNull() || area.isEmpty())
        return QImage();
    // A line of a picture still gets a pixel across, as Qt gives it.
    const QSize target = picture.size().scaled(area, Qt::KeepAspectRatio).expandedTo({1, 1});
    // For 4000x3000 into 400x400, the target is 400x300 and the factor is min(10, 10) = 10.
    const int factor =
        std::min(picture.width() / target.width(), picture.height() / target.height());
    // Below a factor of 2, box reduction would gain nothing.
    if (ScalesAsItIs(picture.format()) || factor < 2)
        return picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The result is scaled to the target exactly, ignoring aspect, because the target already has
    // the ratio and the reduced size rounds its edges up.
    return BoxReduced(picture, factor)
        .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
