/*
 * Fits the stored main-window rectangle onto the available screen areas. Stored settings above 0
 * replace the designed values. The area with the most overlap is chosen, or the nearest one when
 * nothing overlaps; the window is then shrunk to fit that area and moved inside it. Edges are
 * computed in 64 bits.
 */
#include "shell/WindowBounds.h"

#include "shell/Settings.h"

#include <algorithm>
#include <limits>

namespace {

// Edges in 64 bits: a stored left of 100000001 plus a width of 0x7fffffff
// overflows an int.
struct Span
{
    qint64 low;
    qint64 high; // one past the last pixel
};

qint64 Overlap(Span a, Span b)
{
    // This is the length the two spans share, 0 when they are apart.
    return std::max<qint64>(0, std::min(a.high, b.high) - std::max(a.low, b.low));
}

qint64 Gap(Span a, Span b)
{
    // This is the distance between the spans, 0 when they touch or overlap.
    return std::max<qint64>({0, b.low - a.high, a.low - b.high});
}

Span Horizontal(const WindowBounds &b)
{
    return {b.Left, qint64(b.Left) + b.Width};
}
Span Vertical(const WindowBounds &b)
{
    return {b.Top, qint64(b.Top) + b.Height};
}
Span Horizontal(const QRect &r)
{
    return {r.left(), qint64(r.left()) + r.width()};
}
Span Vertical(const QRect &r)
{
    return {r.top(), qint64(r.top()) + r.height()};
}

// The area the window belongs to: most overlap first, then the smallest gap.
QRect ChosenArea(const WindowBounds &bounds, const QList<QRect> &areas)
{
    QRect chosen = areas.first();
    // Starting at -1 means the first area is always taken as the first choice.
    qint64 bestOverlap = -1;
    double bestGap = std::numeric_limits<double>::max();
    for (const QRect &area : areas) {
        const qint64 overlap = Overlap(Horizontal(bounds), Horizontal(area)) *
                               Overlap(Vertical(bounds), Vertical(area));
        const double dx = double(Gap(Horizontal(bounds), Horizontal(area)));
        const double dy = double(Gap(Vertical(bounds), Vertical(area)));
        const double gap = dx * dx + dy * dy;
        // The gap breaks a tie only when no area overlaps the window.
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
            chosen = area;
            bestOverlap = overlap;
            bestGap = gap;
        }
    }
    return chosen;
}

int Clamped(int value, int low, int high)
{
    // When the upper bound falls below the lower one, as when the window is wider than the area,
    // the result is the lower bound.
    return std::clamp(value, low, std::max(low, high));
}

} // namespace

WindowBounds StoredWindowBounds(const MainSettings &settings, const WindowBounds &designed)
{
    auto stored = [](int value, int otherwise) { return value > 0 ? value : otherwise; };
    return {stored(settings.MainFormLeft, designed.Left),
            stored(settings.MainFormTop, designed.Top),
            stored(settings.MainFormWidth, designed.Width),
            stored(settings.MainFormHeight, designed.Height)};
}

WindowBounds BoundsOnScreens(const WindowBounds &bounds, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return bounds;
    const QRect area = ChosenArea(bounds, areas);
    WindowBounds result;
    result.Width = Clamped(bounds.Width, 1, area.width());
    result.Height = Clamped(bounds.Height, 1, area.height());
    // For example, an area at left 0 and 1920 wide, with a window 800 wide at left 1500, gives a
    // left edge of 1120.
    result.Left = Clamped(bounds.Left, area.left(), area.left() + area.width() - result.Width);
    result.Top = Clamped(bounds.Top, area.top(), area.top() + area.height() - result.Height);
    return result;
}
