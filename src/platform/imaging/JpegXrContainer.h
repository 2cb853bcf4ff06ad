#pragma once

#include <QByteArray>

// True when the JPEG XR container's directory, its pixel format and the coded
// data it points at (the picture and, when there is one, its alpha plane) all
// lie within the bytes. libjxr reads past the end of a memory stream without
// noticing, so a cut-off value would otherwise decode into garbage.
bool JpegXrDataComplete(const QByteArray &bytes);
