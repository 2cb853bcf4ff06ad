#pragma once

#include <QImage>
#include <QSize>

// The picture scaled smoothly to fit the area, keeping its aspect ratio, as
// the panel shows it. Qt scales 32-bit RGB and premultiplied ARGB as they
// are, but converts a picture of another format (8-bit grey, RGBA) whole
// first; such a picture, when much bigger than the area, is first reduced by
// averaging blocks of pixels a strip at a time, so that no converted copy of
// the whole picture is made.
QImage ScaledToFit(const QImage &picture, const QSize &area);
