#include "support/MainWindowFixture.h"

#include "platform/registry/Registry.h"
#include "window_bounds_print.h"

#include <QApplication>
#include <QScreen>

namespace {

void StoreBounds(const WindowBounds &b, int maximized = 0)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(MainSettingsRegistryKey, true));
    reg.WriteInteger("MainFormLeft", b.Left);
    reg.WriteInteger("MainFormTop", b.Top);
    reg.WriteInteger("MainFormWidth", b.Width);
    reg.WriteInteger("MainFormHeight", b.Height);
    // Read between the bounds and the maximized flag; a missing one ends the group.
    reg.WriteInteger("PanelTopHeight", 0);
    reg.WriteInteger("MainFormMaximized", maximized);
    reg.CloseKey();
}

WindowBounds StoredBounds()
{
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKeyReadOnly(MainSettingsRegistryKey));
    return {reg.ReadInteger("MainFormLeft"), reg.ReadInteger("MainFormTop"),
            reg.ReadInteger("MainFormWidth"), reg.ReadInteger("MainFormHeight")};
}

WindowBounds OuterBounds(const QWidget &w)
{
    const QRect frame = w.frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

} // namespace

using WindowState = MainWindowFixture;

// The stored values are the outer rectangle: what a start restores is what the
// close saves, so no start moves the window by its border or title bar.
TEST_F(WindowState, StartsAndClosesKeepTheOuterRectangle)
{
    StoreBounds({120, 90, 640, 600});
    TfrmCorvanemain &first = Start();
    ASSERT_NE(first.frameGeometry(), first.geometry()) << "the window has no border to test with";
    EXPECT_EQ(OuterBounds(first), (WindowBounds{120, 90, 640, 600}));
    // The user moves and sizes the window; the close keeps that.
    first.move(100, 80);
    first.resize(first.width() + 33, first.height() - 21);
    QApplication::processEvents();
    const WindowBounds moved = OuterBounds(first);
    ASSERT_EQ(moved, (WindowBounds{100, 80, 673, 579}));
    ASSERT_TRUE(Close());
    for (int cycle = 1; cycle <= 3; ++cycle) {
        EXPECT_EQ(StoredBounds(), moved) << "after close " << cycle;
        TfrmCorvanemain &w = Start();
        EXPECT_EQ(OuterBounds(w), moved) << "start " << cycle;
        ASSERT_TRUE(Close());
    }
    EXPECT_EQ(StoredBounds(), moved);
}

TEST_F(WindowState, BoundsBeyondTheScreenComeBackOntoItsAvailableArea)
{
    StoreBounds({100000001, 60, 0x7fffffff, 520});
    TfrmCorvanemain &w = Start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(OuterBounds(w), (WindowBounds{area.left(), 60, area.width(), 520}));
    ASSERT_TRUE(Close());
    EXPECT_EQ(StoredBounds(), (WindowBounds{area.left(), 60, area.width(), 520}));
}

TEST_F(WindowState, AMaximizedStartShowsTheStoredBoundsWhenRestored)
{
    StoreBounds({110, 70, 620, 560}, 1);
    TfrmCorvanemain &w = Start();
    EXPECT_TRUE(w.isMaximized());
    w.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(OuterBounds(w), (WindowBounds{110, 70, 620, 560}));
}
