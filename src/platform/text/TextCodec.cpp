/*
 * Decides the ANSI code page once from the locale and converts between text and the five
 * TextEncoding forms. Reading goes through DecodeText, which picks an encoding by byte-order mark
 * and otherwise lets DecodeAnsi choose UTF-8 when the bytes validate and Windows-1252 when they do
 * not. The detected encoding can be handed back to EncodeText so that a file is saved in the form
 * it was read in. Windows-1252 uses one 32-entry table in both directions, and UTF-16 is converted
 * unit by unit, so surrogate pairs pass through unchanged.
 */
#include "platform/text/TextCodec.h"

#include <QStringDecoder>

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace {

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined map to the C1 controls of the same value, as Windows converts
// them, so that decoding and encoding again gives the bytes back.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsUtf8Codeset(const char *codeset)
{
    if (!codeset)
        return false;
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

// The first of the three variables that is set decides, even when it names no UTF-8; a later one
// is then not looked at. Example: LC_ALL unset, LC_CTYPE=C and LANG=en_US.UTF-8 give false.
bool EnvironmentNamesUtf8()
{
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value.toLower().contains("utf-8") || value.toLower().contains("utf8");
    }
    return false;
}

int ReadAnsiCodePage()
{
    // The locale of the environment, whether or not setlocale() ran yet.
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0))) {
        const bool utf8 = IsUtf8Codeset(nl_langinfo_l(CODESET, loc));
        freelocale(loc);
        return utf8 ? 65001 : 1252;
    }
    // A locale named but not installed: go by its name.
    return EnvironmentNamesUtf8() ? 65001 : 1252;
}

// Reads code units two bytes at a time from start, and an odd last byte becomes one U+FFFD.
// Example, little-endian: bytes 41 00 give a=0x41 and b=0x00, so b<<8|a is U+0041.
QString DecodeUtf16(const QByteArray &bytes, qsizetype start, bool bigEndian)
{
    QString text;
    const qsizetype count = (bytes.size() - start) / 2;
    text.reserve(count + 1);
    for (qsizetype i = 0; i < count; ++i) {
        const auto a = static_cast<unsigned char>(bytes[start + 2 * i]);
        const auto b = static_cast<unsigned char>(bytes[start + 2 * i + 1]);
        text.append(QChar(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a)));
    }
    if ((bytes.size() - start) % 2 != 0)
        text.append(QChar::ReplacementCharacter);
    return text;
}

QByteArray EncodeUtf16(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    bytes.reserve(2 * text.size() + 2);
    bytes.append(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo);
        bytes.append(bigEndian ? lo : hi);
    }
    return bytes;
}

} // namespace

int AnsiCodePage()
{
    // A function-local static, so the locale is read on the first call only; a later change of the
    // environment or of setlocale() is not seen.
    static const int codePage = ReadAnsiCodePage();
    return codePage;
}

TextEncoding AnsiEncoding()
{
    return AnsiCodePage() == 65001 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

bool IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

QString DecodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // U+0000 to U+007F and U+00A0 to U+00FF are their own byte. Anything else is looked up in
        // the table, so U+20AC finds k=0 and becomes 0x80, and a character absent from the table
        // stays '?'.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(char(c));
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 32; ++k) {
            if (Cp1252High[k] == c) {
                byte = char(0x80 + k);
                break;
            }
        }
        // A character outside the basic plane is one character, one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(byte);
    }
    return bytes;
}

QString DecodeAnsi(const QByteArray &bytes, TextEncoding *detected)
{
    const bool utf8 = IsValidUtf8(bytes);
    if (detected)
        *detected = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return utf8 ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

QByteArray EncodeAnsi(const QString &text)
{
    return EncodeText(text, AnsiEncoding());
}

QString DecodeText(const QByteArray &bytes, TextEncoding *detected)
{
    TextEncoding encoding;
    QString text;
    // The marks are tested before the UTF-8 check, so a file starting EF BB BF counts as Utf8Bom
    // and those three bytes are cut from the text.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = TextEncoding::Utf16LE;
        text = DecodeUtf16(bytes, 2, false);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = TextEncoding::Utf16BE;
        text = DecodeUtf16(bytes, 2, true);
    } else {
        text = DecodeAnsi(bytes, &encoding);
    }
    if (detected)
        *detected = encoding;
    return text;
}

QByteArray EncodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE:
        return EncodeUtf16(text, false);
    case TextEncoding::Utf16BE:
        return EncodeUtf16(text, true);
    case TextEncoding::Windows1252:
        return EncodeWindows1252(text);
    }
    // Reached only for a value outside the enumerators, which is then written as UTF-8.
    return text.toUtf8();
}

QByteArray EncodeUtf8Bom(const QString &text)
{
    return EncodeText(text, TextEncoding::Utf8Bom);
}

bool CanEncode(const QString &text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Windows1252)
        return true;
    // A character the encoding lacks turns into '?' and fails the comparison, as U+03A9 does; a
    // '?' already in the text survives the round trip.
    return DecodeWindows1252(EncodeWindows1252(text)) == text;
}
