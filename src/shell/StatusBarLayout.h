#pragma once

#include <QList>

// The main window's status bar: nine panels, the odd ones narrow separators.
constexpr int spDatabase = 0;
constexpr int spView = 2;
constexpr int spQueryTime = 4;
constexpr int spFieldType = 6;
constexpr int spStringFormat = 8;
constexpr int StatusPanelCount = 9;

// A panel's width in pixels at 96 pixels per inch; panel 0 takes what the
// others leave, so its design width is 0.
int StatusPanelDesignWidth(int index);
// A panel's width scaled to the screen (panel 0: 0).
int StatusPanelWidth(int index, int ppi);
// Panel 0's width: the bar's width minus the scaled widths of panels 1 to 8,
// never below 0 (a bar narrower than the fixed panels leaves it no room).
int FirstPanelWidth(int barWidth, int ppi);
// Panel 0's width: the bar's width minus the widths panels 1 to 8 have, which
// may exceed their design widths where a text needs more; never below 0.
int FirstPanelWidth(int barWidth, const QList<int> &otherPanelWidths);
