#pragma once

#include "support/MainWindowFixture.h"

#include "forms/TfrmColumnWidths.h"
#include "platform/db/DBGrid.h"

#include <QTimer>

#include <functional>

// A result with `count` columns named c1, c2, ... and one row (none with noRows).
inline QString ColumnsQuery(int count, bool noRows = false)
{
    QStringList columns;
    for (int i = 1; i <= count; ++i)
        columns << QStringLiteral("%1 AS c%1").arg(i);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
           (noRows ? QStringLiteral(" WHERE 0") : QString());
}

inline QList<int> GridWidths(const TDBGrid &grid)
{
    QList<int> widths;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        widths << grid.ColumnWidth(c);
    return widths;
}

inline void SetGridWidths(TDBGrid &grid, const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c)
        grid.SetColumnWidth(c, widths[c]);
}

// Runs `inside` in the modal loop of the column-width window once it shows,
// then closes the window (Cancel) if `inside` left it open, so that no test
// can wait in the loop. `shown` tells whether the window came up.
inline void WhenWidthWindowShows(TfrmColumnWidths *window,
                                 std::function<void(TfrmColumnWidths &)> inside, bool &shown)
{
    shown = false;
    QTimer::singleShot(0, window, [window, inside, &shown] {
        shown = window->isVisible();
        if (shown)
            inside(*window);
        if (window->isVisible())
            window->reject();
    });
}
