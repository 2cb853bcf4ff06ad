#include "shell/ProgramIcon.h"
#include "support/MainWindowFixture.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using ProgramIconTest = MainWindowFixture;

// The drawing is compiled in and renders (the SVG plug-in is there); the main
// window carries it.
TEST_F(ProgramIconTest, TheMainWindowCarriesTheProgramIcon)
{
    EXPECT_TRUE(QFile(":/icons/SQLite-Corvanedb.svg").exists());
    const QImage drawn = ProgramIcon().pixmap(48, 48).toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), QSize(48, 48));
    // Not an empty square: the drawing leaves both paint and transparency.
    EXPECT_GT(qAlpha(drawn.pixel(24, 24)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(47, 0)), 0);

    TfrmCorvanemain &w = Start();
    EXPECT_EQ(w.windowIcon().pixmap(48, 48).toImage(), drawn);
}
