#pragma once

#include <QString>

#include <gtest/gtest.h>

class QWidget;

// Checks that a control shows its whole text, measured with the control's own
// font metrics: the text's advance plus the style's margins against the room
// the control draws it in (a button's contents, a label's contents rect less
// its indent, a group box's width less its title margins).
::testing::AssertionResult ShowsWholeText(const QWidget *widget);
// The same for a text the control can show; the control's own text stays.
::testing::AssertionResult ShowsWholeText(const QWidget *widget, const QString &text);
// Two controls placed side by side in one window do not overlap; with a gap,
// at least that many pixels lie between them (so two texts never run together).
::testing::AssertionResult DoNotOverlap(const QWidget *left, const QWidget *right, int gap = 0);
// A window's title bar, as wide as the window's frame, shows its whole caption
// in a bold title font beside the icon and three buttons.
::testing::AssertionResult TitleFits(const QWidget *window);
