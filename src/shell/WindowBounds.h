#pragma once

#include <QList>
#include <QRect>

struct MainSettings;

// A window's outer rectangle in screen pixels, border and title bar included:
// what MainFormLeft, MainFormTop, MainFormWidth and MainFormHeight store.
struct WindowBounds
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const WindowBounds &) const = default;
};

// The bounds the show handler gives the window: each stored value replaces the
// designed one only when it is above 0.
WindowBounds StoredWindowBounds(const MainSettings &settings, const WindowBounds &designed);

// Keeps the bounds wholly on one screen's available area, so that a window is
// never lost off the desktop: the area it overlaps most, or the nearest one when
// it overlaps none (the earlier area on a tie; list the primary screen first).
// A width or height beyond the area's is cut to it, then the window moves in
// just far enough. Without areas the bounds stay as they are.
WindowBounds BoundsOnScreens(const WindowBounds &bounds, const QList<QRect> &areas);
