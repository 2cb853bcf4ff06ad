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

// LoadBlobPicture, in two halves so that the picture decodes off the window's
// thread: starts showing the picture of a field's bytes in Picture (a NULL or
// empty value empties it), true when that ended at once; false while it
// decodes, until Picture's loadEnded(). Then TakeBlobPicture sets the format
// name and pixel size from the picture shown, and is false, leaving them,
// when there is none.
bool StartBlobPicture(const QByteArray &FieldBytes, TPictureView &Picture);
bool TakeBlobPicture(const TPictureView &Picture, QString &FormatName, int &PictureWidth,
                     int &PictureHeight);
// LoadBlobFromFile, once the file's bytes have decoded off the window's
// thread (TPictureView::Import): puts them, unchanged, into the field (in edit
// or insert mode) when they hold a picture; EInvalidGraphic, with the field
// untouched, when they hold none.
void LoadBlobFromFile(const TWICImage &FilePicture, TField *Field);
