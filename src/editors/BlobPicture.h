#pragma once

#include "platform/imaging/WICImage.h"

#include <QByteArray>
#include <QString>

class TField;
class TPictureView;

// The byte size as the panel shows it: "1024 Bytes", "1.0 KBytes", "1.0 MBytes",
// with the locale's decimal separator.
QString BlobSizeText(qint32 N);

// The format's name ("BMP" ... "WDP", "OTHER") and the export dialog's filter.
QString PictureFormatName(TWICImageFormat format);
QString PictureExportFilter(TWICImageFormat format);
// "OTHER" is never shown: it becomes "ICO or other format".
QString ShownFormatName(const QString &formatName);

// A field's bytes as a picture: a legacy 8-byte graphic header (16-bit 1,
// 16-bit 256, 32-bit length of the rest) is skipped, anything else passes whole.
QByteArray GraphicBytes(const QByteArray &fieldBytes);

// Shows the field's picture in Picture and sets the format name and pixel size.
// A NULL or empty value empties Picture and leaves the rest; bytes that are no
// picture raise EInvalidGraphic with Picture left as it was.
void LoadBlobPicture(TField *Field, TPictureView &Picture, QString &FormatName,
                     int &PictureWidth, int &PictureHeight);
// LoadBlobPicture in two halves, for a picture that may decode while the
// window goes on: starts showing the picture of a field's bytes in Picture,
// true when that ended at once; false while it decodes, until Picture's
// loadEnded(). Then TakeBlobPicture sets the format name and pixel size from
// the picture shown, and is false, leaving them, when there is none.
bool StartBlobPicture(const QByteArray &FieldBytes, TPictureView &Picture);
bool TakeBlobPicture(const TPictureView &Picture, QString &FormatName, int &PictureWidth,
                     int &PictureHeight);
// Puts the file's bytes, unchanged, into the field (in edit or insert mode)
// once they decode as a picture; the field is untouched otherwise.
void LoadBlobFromFile(const QString &FileName, TField *Field);
