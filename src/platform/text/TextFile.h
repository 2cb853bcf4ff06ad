#pragma once

#include "platform/text/TextCodec.h"

#include <QByteArray>
#include <QString>

// Whole-file reads and writes. Failures throw EFileError with a message that
// names the file and the system's reason. A file of the open database is
// neither read nor written (EOpenDatabaseFile, platform/core/OpenDatabaseFiles.h).

QByteArray ReadFileBytes(const QString &path);

// The file decoded as DecodeText does it (line breaks as they are in the file).
QString ReadTextFile(const QString &path, TextEncoding *detected = nullptr);

// Writes the file as a whole or not at all, keeping the file that was there
// (CheckedSaveFile): a failure, a full disk included, throws and leaves the
// old file as it was.
void WriteFileAtomically(const QString &path, const QByteArray &bytes);
