#include "platform/text/Utf8Text.h"

#include <algorithm>

namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at p (Unicode's table of well-formed
// UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
int SequenceLength(const unsigned char *p, qsizetype left)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (!IsContinuation(p[i]))
            return 0;
    return length;
}

} // namespace

qsizetype Utf16Length(QByteArrayView utf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype size = utf8.size();
    qsizetype characters = 0;
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) { // the common case first
            ++characters;
            ++i;
            continue;
        }
        const int length = SequenceLength(p + i, size - i);
        // Four bytes are a character outside the basic plane: two UTF-16 units.
        characters += length == 4 ? 2 : 1;
        i += length > 0 ? length : 1;
    }
    return characters;
}

QString Utf8Lead(QByteArrayView utf8, qsizetype count)
{
    if (count <= 0)
        return QString();
    // A UTF-16 character takes at most three bytes; one character more leaves
    // room for a sequence that the cut below splits, whose replacement then
    // lies beyond the characters kept.
    const qsizetype bytes = std::min(utf8.size(), 3 * (count + 1));
    return QString::fromUtf8(utf8.first(bytes)).left(count);
}
