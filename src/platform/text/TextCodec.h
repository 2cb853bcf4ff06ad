#pragma once

#include <QByteArray>
#include <QString>

// The one place that knows the code page and how text files are encoded.
//
// A UTF-8 locale makes the "ANSI" code page 65001, as Windows with UTF-8 as its
// ANSI page; any other locale counts as Windows-1252. Bytes without a
// byte-order mark are taken as UTF-8 when they are valid UTF-8, else as
// Windows-1252, whatever the locale: files from both worlds then read back.

enum class TextEncoding {
    Utf8,        // no byte-order mark
    Utf8Bom,     // EF BB BF
    Utf16LE,     // FF FE
    Utf16BE,     // FE FF
    Windows1252, // no byte-order mark
};

// The system's ANSI code page: 65001 for a UTF-8 locale codeset, else 1252.
// Read once, on the first call.
int AnsiCodePage();

// The encoding that writing "in the ANSI code page" produces (no byte-order mark).
TextEncoding AnsiEncoding();

// Bytes without a byte-order mark: UTF-8 when valid, else Windows-1252.
QString DecodeAnsi(const QByteArray &bytes, TextEncoding *detected = nullptr);

// Text in AnsiEncoding(); characters the code page lacks become "?".
QByteArray EncodeAnsi(const QString &text);

// Decodes by the byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE, tested in that
// order), which is not part of the text; without one, as DecodeAnsi. Damaged
// bytes after a mark are decoded leniently (U+FFFD), never dropped.
QString DecodeText(const QByteArray &bytes, TextEncoding *detected = nullptr);

// The text in the given encoding, preceded by its byte-order mark when it has one.
QByteArray EncodeText(const QString &text, TextEncoding encoding);

QByteArray EncodeUtf8Bom(const QString &text);

// Whether the encoding holds every character of the text: Windows-1252 lacks
// most of them, the UTF forms hold all.
bool CanEncode(const QString &text, TextEncoding encoding);

bool IsValidUtf8(const QByteArray &bytes);
QString DecodeWindows1252(const QByteArray &bytes);
QByteArray EncodeWindows1252(const QString &text);
