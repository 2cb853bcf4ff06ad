/*
 * Tests the two steps that place the main window. StoredWindowBounds lets each stored value above
 * zero replace the designed one. BoundsOnScreens then moves and cuts the result until it lies on
 * the screen area it belongs to. The cases go up to the largest int, so both steps must give
 * sensible bounds there too.
 */
#include "shell/Settings.h"
#include "window_bounds_print.h"

#include <gtest/gtest.h>

TEST(StoredWindowBounds, EachValueAboveZeroReplacesTheDesignedOne)
{
    const WindowBounds designed{30, 40, 1000, 700};
    struct Case
    {
        int left, top, width, height;
        WindowBounds expected;
    };
    // Zero and negative values keep the designed ones: {0, -1, 900, -5} keeps left 30, top 40 and
    // height 700, and takes only the width 900.
    const Case cases[] = {
        {0, 0, 0, 0, {30, 40, 1000, 700}},
        {120, 90, 640, 480, {120, 90, 640, 480}},
        // A left on a monitor left of the main one is not applied.
        {-300, 90, 0, 0, {30, 90, 1000, 700}},
        {0, -1, 900, -5, {30, 40, 900, 700}},
        {100000001, 0, 0x7fffffff, 0, {100000001, 40, 0x7fffffff, 700}},
    };
    for (const Case &c : cases) {
        MainSettings s;
        s.MainFormLeft = c.left;
        s.MainFormTop = c.top;
        s.MainFormWidth = c.width;
        s.MainFormHeight = c.height;
        EXPECT_EQ(StoredWindowBounds(s, designed), c.expected)
            << c.left << " " << c.top << " " << c.width << " " << c.height;
    }
}

TEST(BoundsOnScreens, KeepsTheWindowWhollyOnTheScreenItBelongsTo)
{
    // A primary 1280x900 area with a panel at its top, and a second screen to its right.
    const QList<QRect> two{QRect(0, 30, 1280, 870), QRect(1280, 0, 1920, 1080)};
    const QList<QRect> one{two.first()};
    struct Case
    {
        const char *what;
        QList<QRect> areas;
        WindowBounds bounds;
        WindowBounds expected;
    };
    // Traced: with width 640 on the 1280-wide area, a far-right left becomes 1280 - 640 = 640.
    // With width 0x7fffffff the width is cut to 1280 and the left to 0. On two screens the far
    // right goes to the second, 3200 - 640 = 2560. {1200, 100, 400, 300} overlaps the first area
    // by 80 and the second by 320, so it moves to 1280.
    const Case cases[] = {
        {"inside stays", one, {100, 80, 640, 480}, {100, 80, 640, 480}},
        {"on the second screen stays", two, {1500, 100, 800, 600}, {1500, 100, 800, 600}},
        {"far right comes back", one, {100000001, 80, 640, 480}, {640, 80, 640, 480}},
        {"huge width is cut", one, {100, 80, 0x7fffffff, 480}, {0, 80, 1280, 480}},
        {"both at once", one, {100000001, 100000001, 0x7fffffff, 0x7fffffff}, {0, 30, 1280, 870}},
        {"below the panel", one, {100, 0, 640, 480}, {100, 30, 640, 480}},
        {"hanging off the right edge", one, {1000, 80, 640, 480}, {640, 80, 640, 480}},
        {"off the left of every screen", two, {-5000, 200, 640, 480}, {0, 200, 640, 480}},
        {"far right goes to the nearer screen",
         two,
         {100000001, 200, 640, 480},
         {2560, 200, 640, 480}},
        {"most overlap wins", two, {1200, 100, 400, 300}, {1280, 100, 400, 300}},
        {"too high for the screen", one, {100, 80, 640, 5000}, {100, 30, 640, 870}},
        {"no screens: unchanged", {}, {100000001, 5, 0x7fffffff, 7}, {100000001, 5, 0x7fffffff, 7}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BoundsOnScreens(c.bounds, c.areas), c.expected) << c.what;
}
