#pragma once

#include <QList>
#include <QString>

#include <array>

// The grid's column widths kept across results: pixel widths of its first 25
// columns (0: no width kept for that column) and the column count they came from.
using SavedWidthSlots = std::array<int, 25>;

// The widths a grid gets when the saved ones are put back: they apply when
// reuseMatching is set and the grid has exactly savedColCount columns, or when
// reuseAny is set; then every one of the first 25 columns with a saved width
// above 0 takes it. Otherwise, and for every other column, the width stays.
QList<int> ReusedColumnWidths(bool reuseMatching, bool reuseAny, const QList<int> &widths,
                              int savedColCount, const SavedWidthSlots &savedColWidths);

struct StoredWidths
{
    SavedWidthSlots SavedColWidths{};
    int SavedColCount = 0;
};

// The slots after saving a grid's widths: one slot per column up to the 25th,
// the slots beyond the grid's columns keep what they held; the count is the
// grid's column count, also above 25.
StoredWidths StoredColumnWidths(const QList<int> &widths, const SavedWidthSlots &savedColWidths);

struct GridColumn
{
    QString FieldName;
    int Width = 0;
};

// A row of the width window's table.
struct ColumnWidthRow
{
    QString Column;   // at most 20 characters
    int Width = 0;
};

// One row per column, in column order: the field name cut to 20 characters,
// and the width, at most the window's outer width less 50 so that no listed
// column is wider than the window.
QList<ColumnWidthRow> ColumnWidthRows(const QList<GridColumn> &columns, int windowWidth);
