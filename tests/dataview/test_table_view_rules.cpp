/*
 * Checks that ListedTableName undoes QuoteNameForSQL for table names, round-tripping plain,
 * spaced, keyword, quote-bearing and empty names.
 */
#include "dataview/NameQuoting.h"
#include "dataview/TableViewRules.h"

#include <gtest/gtest.h>

TEST(ListedTableName, UndoesTheQuotingOfTheTablesList)
{
    // Embedded quotes are doubled inside the enclosing pair, so say "hi" becomes "say ""hi""".
    const struct { QString listed; QString sql; } cases[] = {
        {"Orders", "Orders"},
        {"Order Details", "\"Order Details\""},
        {"ORDER", "\"ORDER\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"", ""},
    };
    for (const auto &c : cases) {
        // ASSERT ends the case when quoting differs, so the reverse check only runs from the
        // expected SQL form.
        ASSERT_EQ(QuoteNameForSQL(c.listed, TNameKind::nkTable), c.sql) << c.listed.toStdString();
        EXPECT_EQ(ListedTableName(c.sql), c.listed) << c.sql.toStdString();
    }
    // A lone quote is no enclosed name.
    EXPECT_EQ(ListedTableName("\""), "\"");
}
