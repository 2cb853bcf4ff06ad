#pragma once

#include <QString>

// Sets general-purpose bit 11 (names in UTF-8) on every entry of a finished
// archive, in the central directory and in each local header. libzip sets it
// only for names that are not plain ASCII, but our entries are always UTF-8.
// Throws EFileError when the file is not an archive it can read.
void SetUtf8NameFlags(const QString &zipFileName);
