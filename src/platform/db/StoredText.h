#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct sqlite3;
struct SqliteApi;

// Texts of a UTF-16 database as the rows keep them. The engine's own
// conversion to UTF-8 turns a surrogate without its other half into another
// character, or takes the next character with it, so that a row holding one
// could never be found again by the text read. The generalized form of UTF-8
// (WTF-8: such a surrogate encoded as if it were a character) keeps every
// code unit; a text read so goes back to the database as the code units
// stored. Well-formed UTF-16 gives plain UTF-8 in this form.

// Whether `db` stores its texts as UTF-16 (either byte order).
bool IsUtf16Database(const SqliteApi &api, sqlite3 *db);

// The code units in the generalized UTF-8 form, written into `buffer`, which
// grows as needed and is reused: the text stays valid until the next call.
std::string_view Utf16AsUtf8(std::string &buffer, const char16_t *units, size_t count);

// Whether a text in that form holds a surrogate without its other half; plain
// UTF-8 never does.
bool HoldsLoneSurrogate(const char *utf8, size_t size);

// The code units of a text in that form. Bytes that are no such text each
// give U+FFFD.
std::u16string Utf16Units(const char *utf8, size_t size);
