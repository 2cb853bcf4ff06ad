#include "platform/core/Exception.h"
#include "platform/ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

// Setting replaces the cursor instead of stacking it, so one return to the
// default ends every wait cursor, however many were set before.
TEST(ScreenCursor, SettingReplacesAndTheDefaultClearsEverything)
{
    SetScreenCursor(TCursor::crSQLWait);
    SetScreenCursor(TCursor::crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(ScreenCursor(), TCursor::crHourGlass);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one level only";

    // A cursor some other code stacked goes as well.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    SetScreenCursor(TCursor::crSQLWait);
    SetScreenCursor(TCursor::crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}

TEST(ScreenCursor, TheScopeRestoresTheDefaultWhenItsOperationThrows)
{
    try {
        ScreenCursorScope scope(TCursor::crSQLWait);
        EXPECT_EQ(ScreenCursor(), TCursor::crSQLWait);
        throw EDatabaseError("failed");
    } catch (const EDatabaseError &) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
