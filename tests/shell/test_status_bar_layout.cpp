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
