/*
 * Checks that LongRunStatusText appends " [ N rows read, Esc interrupts ]" to any status text,
 * even an empty one, with the count in plain digits, including zero and counts past 32 bits.
 */
#include "workbench/LongRunStatus.h"

#include <gtest/gtest.h>

TEST(LongRunStatusText, TheStatusTextThenTheRowsReadInPlainDigits)
{
    const std::tuple<const char *, qint64, const char *> cases[] = {
        {" Database: x.db3", 0, " Database: x.db3 [ 0 rows read, Esc interrupts ]"},
        {" Database: x.db3", 1, " Database: x.db3 [ 1 rows read, Esc interrupts ]"},
        {"", 1234567, " [ 1234567 rows read, Esc interrupts ]"},
        {" Database: ../a b.db3", 5000000000LL,
         " Database: ../a b.db3 [ 5000000000 rows read, Esc interrupts ]"},
    };
    for (const auto &[status, rows, expected] : cases)
        EXPECT_EQ(LongRunStatusText(status, rows).toStdString(), expected) << rows;
}
