#pragma once

#include "support/PictureBytes.h"

#include <QByteArray>

// A 1x1 GIF (Qt reads GIF but does not write it).
inline QByteArray TinyGif()
{
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0,
        '!', 0xf9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    return QByteArray(reinterpret_cast<const char *>(gif), int(sizeof gif));
}

// An XPM text: Qt would decode it, but it is no picture here.
inline QByteArray XpmText()
{
    return QByteArrayLiteral("/* XPM */\nstatic char *x[] = {\n\"2 2 1 1\",\n\". c #ff0000\",\n"
                             "\"..\",\n\"..\"};\n");
}

// A PNG cut off after its header: the format is recognised, the picture broken.
inline QByteArray BrokenPng()
{
    return PictureBytes("PNG").left(40);
}
