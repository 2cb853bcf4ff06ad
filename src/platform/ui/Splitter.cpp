/*
 * Draws the main window's splitter bars. TSplitter gives each of its handles a TSplitterHandle,
 * which fills the bar sky blue and paints a grip of dots along it.
 */
#include "platform/ui/Splitter.h"

#include <QPainter>
#include <QPalette>

TSplitterHandle::TSplitterHandle(Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent)
{
}

void TSplitterHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, TSplitter::SkyBlue());
    // A horizontal orientation splits side by side: the bar itself is vertical.
    const bool verticalBar = orientation() == Qt::Horizontal;
    const int dx = verticalBar ? 0 : 3;
    const int dy = verticalBar ? 3 : 0;
    // The first dot sits two steps before the centre. For example, a vertical bar 100 pixels high
    // gives y = 50 - 6 = 44, and the 15 dots then run down to 44 + 14 * 3 = 86.
    int x = (r.left() + r.right() + 1) / 2 - 2 * dx;
    int y = (r.top() + r.bottom() + 1) / 2 - 2 * dy;
    const QColor shadow = palette().color(QPalette::Dark);
    for (int i = 0; i < 15; ++i, x += dx, y += dy) {
        // Each dot is a white 2x2 square whose top-left pixel is painted in the palette's dark
        // colour.
        p.fillRect(x, y, 2, 2, Qt::white);
        p.fillRect(x, y, 1, 1, shadow);
    }
}

TSplitter::TSplitter(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent)
{
    setHandleWidth(3);
    // No pane can be dragged down to nothing.
    setChildrenCollapsible(false);
}

QSplitterHandle *TSplitter::createHandle() { return new TSplitterHandle(orientation(), this); }
