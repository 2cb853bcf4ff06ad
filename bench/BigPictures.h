#pragma once

// Big pictures for the picture benchmarks, made where they run. JPEG XR needs
// JxrEncApp (Debian package libjxr-tools).
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// Row y of a picture that compresses like a photograph: smooth gradients with
// some grain. `channels` 1 (grey), 3 (RGB) or 4 (RGBA); `grain` carries on
// from row to row.
inline void PhotoRow(int y, int width, int height, int channels, quint32 &grain, uchar *row)
{
    for (int x = 0; x < width; ++x) {
        grain = grain * 1103515245u + 12345u;
        const int noise = int((grain >> 16) & 15) - 8;
        uchar *p = row + size_t(x) * channels;
        const int r = std::clamp(x * 255 / width + noise, 0, 255);
        const int g = std::clamp(y * 255 / height + noise, 0, 255);
        const int b = std::clamp(255 - (x + y) * 255 / (width + height) + noise, 0, 255);
        if (channels == 1) {
            p[0] = uchar((r + g + b) / 3);
            continue;
        }
        p[0] = uchar(r);
        p[1] = uchar(g);
        p[2] = uchar(b);
        if (channels == 4)
            p[3] = uchar(255 - y * 191 / height);
    }
}

// The photograph as a source file for JxrEncApp, written row by row so that
// this process never holds it: PNM for grey and RGB, an uncompressed TIFF
// with unassociated alpha for "alpha".
inline bool WriteSource(const QString &path, const QString &kind, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool grey = kind == QLatin1String("grey");
    const int channels = grey ? 1 : kind == QLatin1String("alpha") ? 4 : 3;
    if (channels == 4) {
        // One strip, 8 bits a sample.
        const quint32 dataBytes = quint32(width) * quint32(height) * 4;
        QByteArray head("II*\0", 4);
        auto u16 = [&](quint16 v) { head.append(char(v & 0xFF)).append(char(v >> 8)); };
        auto u32 = [&](quint32 v) {
            for (int i = 0; i < 4; ++i)
                head.append(char((v >> (8 * i)) & 0xFF));
        };
        const quint16 entries = 11;
        const quint32 ifd = 8;
        const quint32 bits = ifd + 2 + entries * 12 + 4;
        const quint32 data = bits + 8;
        u32(ifd);
        u16(entries);
        auto tag = [&](quint16 id, quint16 type, quint32 count, quint32 value) {
            u16(id);
            u16(type);
            u32(count);
            u32(value);
        };
        tag(256, 4, 1, quint32(width));
        tag(257, 4, 1, quint32(height));
        tag(258, 3, 4, bits);
        tag(259, 3, 1, 1);
        tag(262, 3, 1, 2);
        tag(273, 4, 1, data);
        tag(277, 3, 1, 4);
        tag(278, 4, 1, quint32(height));
        tag(279, 4, 1, dataBytes);
        tag(284, 3, 1, 1);
        tag(338, 3, 1, 2);
        u32(0);
        for (int i = 0; i < 4; ++i)
            u16(8);
        file.write(head);
    } else {
        file.write(QStringLiteral("P%1\n%2 %3\n255\n")
                       .arg(channels == 1 ? 5 : 6)
                       .arg(width)
                       .arg(height)
                       .toLatin1());
    }
    std::vector<uchar> row(size_t(width) * channels);
    quint32 grain = 12345;
    for (int y = 0; y < height; ++y) {
        PhotoRow(y, width, height, channels, grain, row.data());
        if (file.write(reinterpret_cast<const char *>(row.data()), qint64(row.size())) !=
            qint64(row.size()))
            return false;
    }
    return true;
}

// The photograph (kind "rgb", "grey" or "alpha") as JPEG XR bytes.
inline QByteArray MakeJpegXr(const QTemporaryDir &dir, const QString &kind, int width, int height)
{
    const bool alpha = kind == QLatin1String("alpha");
    const QString source =
        dir.filePath(alpha ? QStringLiteral("source.tif") : QStringLiteral("source.pnm"));
    const QString target = dir.filePath(QStringLiteral("picture.jxr"));
    if (!WriteSource(source, kind, width, height))
        return {};
    QStringList arguments = {QStringLiteral("-i"), source,
                             QStringLiteral("-o"), target,
                             QStringLiteral("-q"), QStringLiteral("0.9"),
                             QStringLiteral("-c")};
    if (kind == QLatin1String("grey"))
        arguments << QStringLiteral("2");
    else if (alpha)
        arguments << QStringLiteral("22") << QStringLiteral("-a") << QStringLiteral("2");
    else
        arguments << QStringLiteral("9");
    QProcess encoder;
    encoder.start(QStringLiteral("JxrEncApp"), arguments);
    if (!encoder.waitForFinished(-1) || encoder.exitCode() != 0) {
        std::fprintf(stderr, "JxrEncApp failed (apt-get install libjxr-tools): %s\n",
                     qPrintable(encoder.errorString()));
        return {};
    }
    QFile::remove(source);
    QFile file(target);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.remove();
    return bytes;
}

// The RGB photograph in a format Qt writes ("PNG", "JPEG", "BMP"). The
// bitmap is freed before this returns.
inline QByteArray MakeWithQt(const char *format, int width, int height)
{
    QByteArray bytes;
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        return bytes;
    quint32 grain = 12345;
    for (int y = 0; y < height; ++y)
        PhotoRow(y, width, height, 3, grain, image.scanLine(y));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quick to write; the size of the file matters little here.
    writer.setQuality(90);
    if (!writer.write(image))
        bytes.clear();
    return bytes;
}

} // namespace bench
