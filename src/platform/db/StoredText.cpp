/*
 * Converts texts between the code units of a UTF-16 database and the generalized UTF-8 form the
 * rows keep, and tells whether a database uses UTF-16 at all. Utf16AsUtf8 serves column reads,
 * HoldsLoneSurrogate decides at bind time whether a text needs to go back as UTF-16, and
 * Utf16Units produces the units then bound.
 */
#include "platform/db/StoredText.h"

#include "platform/db/SqliteApi.h"
#include "platform/db/Statement.h"

bool IsUtf16Database(const SqliteApi &api, sqlite3 *db)
{
    Statement encoding(api, db, QStringLiteral("PRAGMA encoding"));
    return encoding.Step() && encoding.Column(0).toString().startsWith(QLatin1String("UTF-16"));
}

std::string_view Utf16AsUtf8(std::string &buffer, const char16_t *units, size_t count)
{
    // Sized once for the longest form (three bytes a unit), and written
    // through a pointer: a megabyte of text costs one pass.
    if (buffer.size() < count * 3)
        buffer.resize(count * 3);
    // Example: 4 units make room for 12 bytes; the string never shrinks, so a later shorter text
    // writes into the same memory.
    char *const begin = buffer.data();
    char *at = begin;
    for (size_t i = 0; i < count; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            *at++ = char(c);
            continue;
        }
        // Only a high surrogate directly followed by a low one combines: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        // A lone surrogate, 0xD800 to 0xDFFF, arrives here as its own value and is written as
        // three bytes like any character below 0x10000, which is the generalized form.
        if (c < 0x800) {
            *at++ = char(0xC0 | (c >> 6));
            *at++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *at++ = char(0xE0 | (c >> 12));
            *at++ = char(0x80 | ((c >> 6) & 0x3F));
            *at++ = char(0x80 | (c & 0x3F));
        } else {
            *at++ = char(0xF0 | (c >> 18));
            *at++ = char(0x80 | ((c >> 12) & 0x3F));
            *at++ = char(0x80 | ((c >> 6) & 0x3F));
            *at++ = char(0x80 | (c & 0x3F));
        }
    }
    return std::string_view(begin, size_t(at - begin));
}

bool HoldsLoneSurrogate(const char *utf8, size_t size)
{
    // A surrogate's three bytes begin ED A0 to ED BF; in UTF-8 ED is followed
    // by 80 to 9F only.
    for (size_t i = 0; i + 1 < size; ++i)
        if (static_cast<unsigned char>(utf8[i]) == 0xED &&
            static_cast<unsigned char>(utf8[i + 1]) >= 0xA0)
            return true;
    return false;
}

std::u16string Utf16Units(const char *utf8, size_t size)
{
    std::u16string units;
    units.reserve(size);
    const auto byte = [utf8](size_t i) { return char32_t(static_cast<unsigned char>(utf8[i])); };
    const auto continues = [&](size_t from, size_t n) {
        if (from + n > size)
            return false;
        for (size_t k = from; k < from + n; ++k)
            if ((byte(k) & 0xC0) != 0x80)
                return false;
        return true;
    };
    size_t i = 0;
    // Each byte that starts no valid form gives one U+FFFD and decoding goes on at the very next
    // byte, so a stray continuation byte costs one unit.
    while (i < size) {
        const char32_t lead = byte(i);
        char32_t c = 0xFFFD;
        size_t length = 1;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead < 0xE0 && continues(i + 1, 1)) {
            c = ((lead & 0x1F) << 6) | (byte(i + 1) & 0x3F);
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && continues(i + 1, 2)) {
            c = ((lead & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
            // A three-byte form of a value below 0x800 is overlong and counts as one bad byte;
            // surrogate values pass, so ED A0 80 gives back the unit 0xD800.
            length = c < 0x800 ? 1 : 3;
            if (length == 1)
                c = 0xFFFD;
        } else if (lead >= 0xF0 && lead < 0xF5 && continues(i + 1, 3)) {
            c = ((lead & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) |
                (byte(i + 3) & 0x3F);
            // A lead up to F4 can still encode more than 0x10FFFF, so the range is checked on the
            // value; a four-byte form below 0x10000 is overlong.
            length = c < 0x10000 || c > 0x10FFFF ? 1 : 4;
            if (length == 1)
                c = 0xFFFD;
        }
        // Values above the 16-bit range go back as a pair: 0x1F600 gives D83D DE00.
        if (c >= 0x10000) {
            units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(char16_t(c));
        }
        i += length;
    }
    return units;
}
