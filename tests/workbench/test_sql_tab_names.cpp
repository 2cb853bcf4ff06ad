#include "workbench/CaretLine.h"
#include "workbench/SqlTabNames.h"

#include <gtest/gtest.h>

TEST(SQLTabFileName, NamesEightTabsAndTheRepository)
{
    const QString title = "SQLite-Corvanedb";
    EXPECT_EQ(SQLTabFileName(title, 0), "SQLite-Corvanedb-1.sql");
    EXPECT_EQ(SQLTabFileName(title, 3), "SQLite-Corvanedb-4.sql");
    EXPECT_EQ(SQLTabFileName(title, 7), "SQLite-Corvanedb-8.sql");
    EXPECT_EQ(SQLTabFileName(title, 8), "SQLite-CorvanedbRepository.sql");
    EXPECT_EQ(SQLTabFileName(title, 9), "");
    EXPECT_EQ(SQLTabFileName(title, -1), "");
}

TEST(CaretLineAndColumn, CountsCrLfAsOneBreakOfTwoCharacters)
{
    const QString text = "SELECT a\r\nFROM t\r\n\r\nWHERE x\nAND y";
    struct Case
    {
        int selStart;
        int line;
        int column;
    };
    const Case cases[] = {
        {0, 0, 0},   {8, 0, 8},    // before the CR
        {9, 0, 9},                 // between CR and LF: still the first line
        {10, 1, 0},                // start of the second line
        {16, 1, 6},  {18, 2, 0},   // the empty third line
        {20, 3, 0},  {28, 3, 8},   // a lone LF is no line break
        {33, 3, 13}, {500, 3, 13}, // beyond the end: the last position
        {-3, 0, 0},
    };
    for (const Case &c : cases) {
        const CaretPosition pos = CaretLineAndColumn(text, c.selStart);
        EXPECT_EQ(pos.line, c.line) << c.selStart;
        EXPECT_EQ(pos.column, c.column) << c.selStart;
    }
    const CaretPosition empty = CaretLineAndColumn("", 0);
    EXPECT_EQ(empty.line, 0);
    EXPECT_EQ(empty.column, 0);
}

TEST(SQLLinePositionText, NumbersFromOneOrNamesWordWrap)
{
    EXPECT_EQ(SQLLinePositionText(0, false, 0, 0), "SQL Line Number [SQL1]: 1 / Pos: 1");
    EXPECT_EQ(SQLLinePositionText(7, false, 41, 9), "SQL Line Number [SQL8]: 42 / Pos: 10");
    EXPECT_EQ(SQLLinePositionText(1, true, 2, 0), "SQL Line Number [SQL2]: {Word Wrap}");

    // The caret at the start of the third line of SQL2.
    const QString text = "SELECT 1;\r\nSELECT 2;\r\nSELECT 3;";
    const CaretPosition pos = CaretLineAndColumn(text, text.indexOf("SELECT 3"));
    EXPECT_EQ(SQLLinePositionText(1, false, pos.line, pos.column),
              "SQL Line Number [SQL2]: 3 / Pos: 1");
}
