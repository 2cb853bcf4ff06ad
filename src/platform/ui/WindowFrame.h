#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Gives a top-level window the outer rectangle `frame`, border and title bar
// included; with move false only its outer size.
//
// Under X11 the border's size is known only once the window manager has mapped
// the window, and a window whose native window exists but is not mapped yet is
// placed by its client area. So: called before the native window exists, the
// position already lands on the frame and the client area takes the whole size
// for now; in every case the window is placed again with its real border when
// it is first exposed.
void PlaceWindowFrame(QWidget &window, const QRect &frame, bool move);

// Maximizes the window once PlaceWindowFrame has placed it with its real
// border, at once when no placement waits: the window manager then keeps the
// placed bounds as the ones a restore goes back to.
void MaximizeWhenPlaced(QWidget &window);

// The available areas of the screens, the primary screen's first.
QList<QRect> AvailableScreenAreas();
