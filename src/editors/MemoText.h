#pragma once

#include "platform/text/TextCodec.h"

#include <QString>
#include <QVariant>

class TField;

enum class TMemoTextKind { mtkPlain, mtkRtf, mtkUnbalancedRtf };

struct MemoTextClass
{
    int TrimmedLength = 0;   // UTF-16 code units left after trimming
    TMemoTextKind Kind = TMemoTextKind::mtkPlain;
};

// The RTF test of a memo text: trimmed of the characters up to U+0020, a text
// beginning with "{\rtf1" and ending with "}" is RTF when it holds as many "{"
// as "}", else unbalanced RTF; any other text is plain.
MemoTextClass ClassifyMemoText(const QString &text);

// Removes the characters up to U+0020 at both ends.
QString TrimMemoText(const QString &text);

// A field's value trimmed as TrimMemoText trims a text, in the value's own
// form: a text stays a text; bytes stay the same bytes, trimmed behind their
// byte-order mark in the units of its encoding; NULL stays NULL.
QVariant TrimmedMemoValue(const QVariant &value);

// The field read as ANSI text: its text, or its bytes in the ANSI code page.
QString MemoFieldAnsiText(const TField &field);

// The field read as plain text for the editor: a leading byte-order mark
// chooses the encoding (and is not part of the text), a wide memo counts as
// UTF-16 LE, anything else as the ANSI code page. `encoding` receives how the
// content was encoded.
QString MemoFieldPlainText(const TField &field, TextEncoding &encoding);

// The bytes of the field's export file: its text trimmed, then CR LF. Text
// the field holds behind a byte-order mark keeps that encoding and its mark,
// so the file reads back as the same text; anything else is written in the
// ANSI code page without a mark.
QByteArray MemoExportBytes(const TField &field);

// Writes the editor's plain text into the field in `encoding`: with a
// byte-order mark as bytes, else as text (a wide memo always as text).
void StoreMemoPlainText(TField &field, const QString &text, TextEncoding encoding);
