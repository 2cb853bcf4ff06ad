/*
 * Rules behind the Columns menu: putting saved widths back on a grid, storing a grid's widths into
 * the fixed slots, and listing columns for the width window. SlotCount comes from the slot type,
 * so both slot loops stay within its 25 entries.
 */
#include "dataview/ColumnWidthRules.h"

#include <algorithm>

namespace {

constexpr int SlotCount = int(SavedWidthSlots{}.size());
constexpr int ColumnNameLength = 20;
constexpr int WindowMargin = 50;

} // namespace

QList<int> ReusedColumnWidths(bool reuseMatching, bool reuseAny, const QList<int> &widths,
                              int savedColCount, const SavedWidthSlots &savedColWidths)
{
    const bool apply = (reuseMatching && widths.size() == savedColCount) || reuseAny;
    if (!apply)
        return widths;
    QList<int> result = widths;
    // For example, a 30-column grid reads slots 0–24 and keeps columns 25–29 as they are, while a
    // 3-column grid reads only slots 0–2.
    const int kept = std::min(SlotCount, int(result.size()));
    for (int i = 0; i < kept; ++i)
        if (savedColWidths[size_t(i)] > 0)
            result[i] = savedColWidths[size_t(i)];
    return result;
}

StoredWidths StoredColumnWidths(const QList<int> &widths, const SavedWidthSlots &savedColWidths)
{
    // Starting from the old slots keeps the ones past the grid's columns, so 3 columns saved over
    // 10 overwrite slots 0–2 and keep slots 3–9.
    StoredWidths stored{savedColWidths, int(widths.size())};
    const int kept = std::min(SlotCount, int(widths.size()));
    for (int i = 0; i < kept; ++i)
        stored.SavedColWidths[size_t(i)] = widths[i];
    return stored;
}

QList<ColumnWidthRow> ColumnWidthRows(const QList<GridColumn> &columns, int windowWidth)
{
    const int widest = windowWidth - WindowMargin;
    QList<ColumnWidthRow> rows;
    rows.reserve(columns.size());
    for (const GridColumn &column : columns)
        rows.append({column.FieldName.left(ColumnNameLength), std::min(column.Width, widest)});
    return rows;
}
