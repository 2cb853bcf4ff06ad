/*
 * Checks the same helpers on SQL-like text: only ASCII letters change case, so ä, ß and Ä stay,
 * and TrimControl removes blanks and control characters at both ends while keeping inner ones.
 */
#include "platform/text/TextOps.h"

#include <gtest/gtest.h>

TEST(TextOps, ChangesOnlyAsciiLettersAndTrimsControlCharacters)
{
    EXPECT_EQ(AsciiUpperCase(QString::fromUtf8("select \u00e4\u00df 1z")),
              QString::fromUtf8("SELECT \u00e4\u00df 1Z"));
    EXPECT_EQ(AsciiLowerCase(QString::fromUtf8("FROM \u00c4SQLite_")),
              QString::fromUtf8("from \u00c4sqlite_"));
    EXPECT_EQ(TrimControl(QString::fromUtf8("\r\n\t x y \x01 ")), "x y");
    // A no-break space is above U+0020 and stays.
    EXPECT_EQ(TrimControl(QString::fromUtf8("\u00a0x ")), QString::fromUtf8("\u00a0x"));
    EXPECT_EQ(TrimControl(" \t "), "");
}
