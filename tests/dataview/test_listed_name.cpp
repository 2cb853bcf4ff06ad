/*
 * Table-driven checks of ListedName and IsSkippedTableName, with each input reported on failure.
 */
#include "dataview/ListedName.h"

#include <gtest/gtest.h>

TEST(ListedName, DropsOneLeadingAndOneTrailingBracketIndependently)
{
    // At most one '[' is dropped at the start and one ']' at the end, each on its own. "[[x]]"
    // keeps its inner pair, and " [x]" keeps its '[' because a blank comes first.
    const std::pair<const char *, const char *> cases[] = {
        {"[Order Details]", "Order Details"},
        {"[x", "x"},
        {"x]", "x"},
        {"[[x]]", "[x]"},
        {"[", ""},
        {"]", ""},
        {"[]", ""},
        {"a[b]c", "a[b]c"},
        {" [x]", " [x"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto &[name, listed] : cases)
        EXPECT_EQ(ListedName(name), listed) << name;
}

TEST(IsSkippedTableName, SkipsTheEnginesOwnTablesByExactPrefix)
{
    // The prefix "sqlite_" is matched case-sensitively and only at the very start. The prefix
    // alone counts; "sqlite" without the underscore does not.
    for (const char *name : {"sqlite_sequence", "sqlite_stat1", "sqlite_"})
        EXPECT_TRUE(IsSkippedTableName(name)) << name;
    for (const char *name : {"SQLite_x", "sqlitex", "sqlite", "[sqlite_x]", "my_sqlite_t", ""})
        EXPECT_FALSE(IsSkippedTableName(name)) << name;
}
