/*
 * Checks that the first status panel gets whatever width the other panels leave on the bar, with
 * each panel scaled to the screen's pixels per inch, and that it gets zero when the others need
 * more than the bar.
 */
#include "shell/StatusBarLayout.h"

#include <gtest/gtest.h>

TEST(StatusBarLayout, FirstPanelTakesWhatTheOthersLeave)
{
    EXPECT_EQ(FirstPanelWidth(900, 96), 562);
    // At 120 ppi each panel is scaled and cut by itself: 5+96+5+75+5+118+5+112.
    EXPECT_EQ(FirstPanelWidth(900, 120), 900 - 421);
    EXPECT_EQ(StatusPanelWidth(spView, 120), 96);
    EXPECT_EQ(StatusPanelWidth(spStringFormat, 96), 90);
    EXPECT_EQ(StatusPanelWidth(spDatabase, 96), 0);
    EXPECT_EQ(FirstPanelWidth(300, 96), 0);
}

TEST(StatusBarLayout, FirstPanelTakesWhatGrownPanelsLeave)
{
    // The others sum to 338 in the first row, so 900 leaves 562. Grown to 352, they leave 548.
    // With a bar of 300 the result is 0 rather than -52.
    const struct { int bar; QList<int> others; int first; } cases[] = {
        {900, {4, 77, 4, 60, 4, 95, 4, 90}, 562},
        {900, {4, 82, 4, 60, 4, 104, 4, 90}, 548},   // two panels grown to their texts
        {300, {4, 82, 4, 60, 4, 104, 4, 90}, 0},
        {500, {}, 500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FirstPanelWidth(c.bar, c.others), c.first) << c.bar;
}
