/*
 * Tests the pure column-width rules apart from any window. ReusedColumnWidths decides which saved
 * slots replace a result's own widths, given the two reuse items, the saved column count and the
 * slots. StoredColumnWidths writes a result's widths into the slots and keeps its column count.
 * ColumnWidthRows lists each column with its name cut to 20 UTF-16 units and its width capped
 * against the window width. Each rule is driven by a table of named cases.
 */
#include "dataview/ColumnWidthRules.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Fills the leading slots from the list and zeroes the rest; a zero slot keeps the column's own
// width, as MatchingCount shows.
SavedWidthSlots Slots(std::initializer_list<int> leading)
{
    SavedWidthSlots kept{};
    std::copy(leading.begin(), leading.end(), kept.begin());
    return kept;
}

// Consecutive widths from first upward: for example, Widths(3, 40) gives 40, 41, 42.
QList<int> Widths(int count, int first)
{
    QList<int> widths(count);
    std::iota(widths.begin(), widths.end(), first);
    return widths;
}

// matching and any are the checks of the two reuse items, and savedCount is the column count when
// the widths were saved.
struct ReuseCase
{
    const char *name;
    bool matching;
    bool any;
    QList<int> widths;
    int savedCount;
    SavedWidthSlots saved;
    QList<int> expected;
};

class ColumnWidthReuse : public ::testing::TestWithParam<ReuseCase>
{
};

TEST_P(ColumnWidthReuse, PutsSavedWidthsBackWhereTheChoiceAllows)
{
    const ReuseCase &c = GetParam();
    EXPECT_EQ(ReusedColumnWidths(c.matching, c.any, c.widths, c.savedCount, c.saved), c.expected);
}

// Own widths 1 to 30, with the first 25 replaced by 200 to 224: even with a matching count of 30,
// only 25 slots come back.
QList<int> FirstSlotsThenOwn()
{
    QList<int> expected = Widths(30, 1);
    for (int i = 0; i < 25; ++i)
        expected[i] = 200 + i;
    return expected;
}

// Every slot is nonzero, so each slot that is applied shows in the result.
SavedWidthSlots SlotsFrom200()
{
    SavedWidthSlots kept{};
    std::iota(kept.begin(), kept.end(), 200);
    return kept;
}

// MatchingCount: slots 120, 0, 80 over own widths 50, 60, 70 give 120, 60, 80. With the any item
// checked, a count that does not match still applies the slots to the columns both sides have, as
// BothItems shows.
INSTANTIATE_TEST_SUITE_P(
    ColumnWidthRules, ColumnWidthReuse,
    ::testing::Values(
        ReuseCase{"MatchingCount", true, false, {50, 60, 70}, 3, Slots({120, 0, 80}),
                  {120, 60, 80}},
        ReuseCase{"OtherCountWithMatching", true, false, {50, 60, 70, 90}, 3,
                  Slots({120, 0, 80}), {50, 60, 70, 90}},
        ReuseCase{"OtherCountWithAny", false, true, {50, 60, 70, 90}, 3, Slots({120, 0, 80}),
                  {120, 60, 80, 90}},
        ReuseCase{"FewerColumnsWithAny", false, true, {50}, 3, Slots({120, 0, 80}), {120}},
        ReuseCase{"NeitherItem", false, false, {50, 60, 70}, 3, Slots({120, 0, 80}),
                  {50, 60, 70}},
        ReuseCase{"BothItems", true, true, {50, 60, 70, 90}, 3, Slots({120, 0, 80}),
                  {120, 60, 80, 90}},
        ReuseCase{"NoColumns", true, true, {}, 0, Slots({120}), {}},
        ReuseCase{"NegativeSlotIsNoWidth", false, true, {50, 60}, 2, Slots({-5, 70}), {50, 70}},
        ReuseCase{"ThirtyColumnsOnlyFirst25", true, false, Widths(30, 1), 30, SlotsFrom200(),
                  FirstSlotsThenOwn()},
        ReuseCase{"ThirtyColumnsSavedFrom25", true, false, Widths(30, 1), 25, SlotsFrom200(),
                  Widths(30, 1)}),
    [](const ::testing::TestParamInfo<ReuseCase> &info) { return info.param.name; });

// before holds the slots as they were, after the slots expected once the store has run, and count
// the stored column count.
struct StoreCase
{
    const char *name;
    QList<int> widths;
    SavedWidthSlots before;
    SavedWidthSlots after;
    int count;
};

class ColumnWidthStore : public ::testing::TestWithParam<StoreCase>
{
};

TEST_P(ColumnWidthStore, KeepsTheFirst25WidthsAndTheCount)
{
    const StoreCase &c = GetParam();
    const StoredWidths stored = StoredColumnWidths(c.widths, c.before);
    EXPECT_EQ(stored.SavedColWidths, c.after);
    EXPECT_EQ(stored.SavedColCount, c.count);
}

// Copies 25 widths, so the list must hold at least 25: these are the slots a store is expected to
// keep.
SavedWidthSlots First25Of(const QList<int> &widths)
{
    SavedWidthSlots kept{};
    std::copy_n(widths.begin(), 25, kept.begin());
    return kept;
}

// Only slots that have a column are written: storing 70, 80 over 11 to 15 leaves 13, 14, 15 in
// place, and a zero width is stored as 0.
INSTANTIATE_TEST_SUITE_P(
    ColumnWidthRules, ColumnWidthStore,
    ::testing::Values(
        StoreCase{"TwoAfterFive", {70, 80}, Slots({11, 12, 13, 14, 15}),
                  Slots({70, 80, 13, 14, 15}), 2},
        StoreCase{"ThirtyColumns", Widths(30, 40), Slots({1, 2}), First25Of(Widths(30, 40)), 30},
        StoreCase{"ZeroWidthStoredAsZero", {0, 55}, Slots({90, 90, 90}), Slots({0, 55, 90}), 2},
        StoreCase{"NoColumns", {}, Slots({11, 12}), Slots({11, 12}), 0}),
    [](const ::testing::TestParamInfo<StoreCase> &info) { return info.param.name; });

// windowWidth is the limit the listed widths are capped against.
struct RowsCase
{
    const char *name;
    QList<GridColumn> columns;
    int windowWidth;
    QList<ColumnWidthRow> expected;
};

class ColumnWidthListing : public ::testing::TestWithParam<RowsCase>
{
};

TEST_P(ColumnWidthListing, ListsNameAndWidthPerColumn)
{
    const RowsCase &c = GetParam();
    const QList<ColumnWidthRow> rows = ColumnWidthRows(c.columns, c.windowWidth);
    ASSERT_EQ(rows.size(), c.expected.size());
    // Each row's fields are checked by index, so a failure names the row.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Column, c.expected[i].Column) << "row " << i;
        EXPECT_EQ(rows[i].Width, c.expected[i].Width) << "row " << i;
    }
}

// Exactly 20 characters, the length at which names are cut.
const QString Name20 = QStringLiteral("abcdefghijklmnopqrst");

// WiderThanWindow: with a window of 1000, widths of 2000 and 951 become 950, the window width less
// 50, and 950 stays. NameCountsUtf16Units: 19 letters plus a character of two UTF-16 units, cut at
// 20 units, keep only the first unit of that pair.
INSTANTIATE_TEST_SUITE_P(
    ColumnWidthRules, ColumnWidthListing,
    ::testing::Values(
        RowsCase{"InColumnOrder", {{"id", 40}, {"name", 120}}, 1000, {{"id", 40}, {"name", 120}}},
        RowsCase{"LongNameCutTo20", {{Name20 + "uvw", 64}, {Name20, 64}}, 1000,
                 {{Name20, 64}, {Name20, 64}}},
        RowsCase{"NameCountsUtf16Units",
                 {{QString(19, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80"), 64}}, 1000,
                 {{QString(19, u'x') + QChar(0xD83D), 64}}},
        RowsCase{"WiderThanWindow", {{"a", 2000}, {"b", 951}, {"c", 950}}, 1000,
                 {{"a", 950}, {"b", 950}, {"c", 950}}},
        RowsCase{"NoColumns", {}, 1000, {}}),
    [](const ::testing::TestParamInfo<RowsCase> &info) { return info.param.name; });

} // namespace
