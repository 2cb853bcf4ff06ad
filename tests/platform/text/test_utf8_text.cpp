#include "platform/text/Utf8Text.h"

#include <gtest/gtest.h>

// What a view reads of a text held as UTF-8 must be what the whole decoded
// text gives: the same first characters, and at least as many characters.
TEST(Utf8Text, LeadAndLengthAgreeWithTheWholeDecodedText)
{
    const QByteArray cases[] = {
        "",
        "plain ascii",
        "\xC3\xA4\xC3\xB6\xC3\xBC",             // two bytes each
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", // three bytes each
        "a\xF0\x9F\x98\x80"
        "b\xF0\x9D\x84\x9E", // four bytes: two UTF-16 units each
        // Ill-formed: a lone continuation, a cut sequence, an overlong form,
        // an encoded surrogate, beyond U+10FFFF, a lead byte that never leads.
        "x\x80y",
        "ab\xE6\x97",
        "\xC0\xAF.",
        "\xED\xA0\x80z",
        "\xF4\x90\x80\x80",
        "\xFF\xFE",
    };
    for (const QByteArray &utf8 : cases) {
        const QString whole = QString::fromUtf8(utf8);
        const bool wellFormed = whole.toUtf8() == utf8;
        if (wellFormed)
            EXPECT_EQ(Utf16Length(utf8), whole.size()) << utf8.toHex().toStdString();
        else
            EXPECT_GE(Utf16Length(utf8), whole.size()) << utf8.toHex().toStdString();
        for (qsizetype n = 0; n <= whole.size() + 1; ++n)
            EXPECT_EQ(Utf8Lead(utf8, n), whole.left(n)) << utf8.toHex().toStdString() << " " << n;
    }
}
