#pragma once

#include <QString>

class QTextDocument;

// RTF for the memo editor, over QTextDocument.
//
// Paragraph distances of the document (margins, first-line indent, tab stops)
// count as points here; RTF carries them in twips (1/20 point).
// A paragraph's first-line indent F and following-line offset O are kept as
// leftMargin = F + O and textIndent = -O, as RTF's \li and \fi.

// The whole document as an RTF document beginning with "{\rtf1". Runs carry
// font, size, bold, italic, underline, strike-out and colour; paragraphs carry
// alignment, indents, bullets and tab stops. Characters outside ASCII are
// written as \uN escapes and backslashes of the text as "\\"; its braces are
// written as \'7b and \'7d, so the document's own braces always balance.
QString WriteRtf(const QTextDocument &document);

// Replaces the document's content by the RTF document `rtf`. Leading white
// space is allowed; unknown control words and destinations are skipped, and
// malformed input (unbalanced braces, cut-off escapes) reads as far as it goes.
// False, with the document untouched, when the text does not begin with "{\rtf".
bool ReadRtf(const QString &rtf, QTextDocument &document);
