/*
 * Checks that the case helpers change only ASCII letters, leaving others such as umlauts alone,
 * and that trimming removes characters up to U+0020 from both ends but none inside.
 */
#include "shell/AsciiText.h"

#include <gtest/gtest.h>

TEST(AsciiText, ChangesOnlyAsciiLettersAndTrimsControlCharacters)
{
    EXPECT_EQ(AsciiUpperCase(QString::fromUtf8("select äß 1z")), QString::fromUtf8("SELECT äß 1Z"));
    EXPECT_EQ(AsciiLowerCase(QString::fromUtf8("FROM ÄSQLite_")),
              QString::fromUtf8("from Äsqlite_"));
    EXPECT_EQ(TrimControlChars(QString::fromUtf8("\r\n\t x y \x01 ")), "x y");
    // A no-break space is above U+0020 and stays.
    EXPECT_EQ(TrimControlChars(QString::fromUtf8("\u00a0x ")), QString::fromUtf8("\u00a0x"));
    EXPECT_EQ(TrimControlChars(" \t "), "");
}
