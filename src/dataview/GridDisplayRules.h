#pragma once

#include "platform/db/FieldType.h"

#include <QByteArrayView>
#include <QString>

// The text of the field-type status panel: the member's name in the panel's
// own spelling ("ftSmallInt", "ftAutoinc", "ftGUID"...), or "ftUnknown" for
// the types the panel does not name.
QString FieldTypeName(TFieldType type);

// Whether a memo text is RTF: trimmed of the characters up to U+0020 it begins
// with "{\rtf1" (exact case) and ends with "}", and it holds as many "{" as "}"
// (escaped braces counted too).
bool IsRtfText(const QString &text);

// The leading text a memo cell shows: the first maxChars UTF-16 characters of
// the trimmed text with line breaks as blanks, " …" when the text is longer,
// the marker before it when showMarker is set; "(FMTMEMO)" for RTF and the
// empty text for an empty memo.
QString MemoPreviewText(const QString &text, int maxChars, bool showMarker, const QString &marker);

// The same of a memo held as UTF-8, read where it is held: only its leading
// characters are decoded, and the whole of it is read only for the RTF test.
QString MemoPreviewText(QByteArrayView utf8, int maxChars, bool showMarker, const QString &marker);
