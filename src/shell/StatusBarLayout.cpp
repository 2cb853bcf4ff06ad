/*
 * Holds the status bar's panel widths at 96 ppi and scales them to the screen. Panel 0 takes
 * whatever the other eight leave, worked out from either their scaled design widths or the widths
 * they have now.
 */
#include "shell/StatusBarLayout.h"

#include "shell/StartupRules.h"

#include <algorithm>
#include <array>

namespace {
// Panels 1 to 8 add up to 338, so at 96 ppi an 800-pixel bar leaves 462 for panel 0.
constexpr std::array<int, StatusPanelCount> DesignWidths{0, 4, 77, 4, 60, 4, 95, 4, 90};
}

int StatusPanelDesignWidth(int index)
{
    if (index < 0 || index >= StatusPanelCount)
        return 0;
    return DesignWidths[index];
}

int StatusPanelWidth(int index, int ppi)
{
    return ScaledToPpi(StatusPanelDesignWidth(index), ppi);
}

int FirstPanelWidth(int barWidth, int ppi)
{
    QList<int> others;
    for (int i = 1; i < StatusPanelCount; ++i)
        others << StatusPanelWidth(i, ppi);
    return FirstPanelWidth(barWidth, others);
}

int FirstPanelWidth(int barWidth, const QList<int> &otherPanelWidths)
{
    int others = 0;
    for (int width : otherPanelWidths)
        others += width;
    return std::max(0, barWidth - others);
}
