#pragma once

#include <QStringList>

#include <functional>

// The lines of an SQL text: it is split at every CR LF, lone LF and lone CR,
// except where the break stands inside a quoted name ("...", [...] or `...`).
// There it belongs to the name, which must reach the engine as the database
// holds it: made CR LF it would name nothing, and the engine would read a
// double-quoted word that names nothing as a string. Breaks in string
// literals and comments split the text like any other; quote characters
// inside a comment or a literal open nothing. A line break that ends the
// text leaves no empty line after it.
QStringList SqlTextLines(const QString &text);

// Those lines each followed by CR LF, made without the lines; the text
// itself where it already is so. `turn`, when given, is called now and then
// while a long text is read.
QString SqlTextJoined(QString text, const std::function<void()> &turn = {});
// The lines again, of a text that SqlTextJoined gave.
QStringList SqlJoinedTextLines(const QString &joined);
