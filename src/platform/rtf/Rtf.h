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
// The runs of a hyperlink (an anchor with a target) stand in a HYPERLINK field.
QString WriteRtf(const QTextDocument &document);

// Replaces the document's content by the RTF document `rtf`. Leading white
// space is allowed; unknown control words and destinations are skipped, and
// malformed input (unbalanced braces, cut-off escapes) reads as far as it goes.
// \'hh bytes are characters of the current font's code page (its \cpg or
// \fcharset), else of the document's \ansicpg, else of 1252; a double-byte
// code page takes two bytes per character. A field shows its last result,
// a hyperlink's result as an anchor with the link's target; a list's text
// (\listtext, \pntext) shows unless the paragraph becomes a bulleted list.
// False, with the document untouched, when the text does not begin with "{\rtf".
bool ReadRtf(const QString &rtf, QTextDocument &document);
