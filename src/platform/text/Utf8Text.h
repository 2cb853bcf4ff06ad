#pragma once

#include <QByteArrayView>
#include <QString>

// Texts held as UTF-8, the engine's own form, read where they are held: a view
// that shows the beginning of a text of megabytes decodes only that beginning.

// How many UTF-16 characters QString::fromUtf8 makes of `utf8`, at most:
// exact for well-formed UTF-8; each byte that is not part of a well-formed
// sequence counts as a character of its own.
qsizetype Utf16Length(QByteArrayView utf8);

// The first `count` UTF-16 characters of QString::fromUtf8(utf8), decoding no
// more of it than they take.
QString Utf8Lead(QByteArrayView utf8, qsizetype count);
