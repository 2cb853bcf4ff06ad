/*
 * Checks the column-width menu of the main form. Save copies the grid's widths and column count
 * into MainSettings. Two reuse items, which exclude each other, decide when ApplySavedColumnWidths
 * puts saved widths back: on results with the saved column count, or on any result, over the
 * columns both sides have. The tests cover the notice for an empty result, the limit of 25 slots,
 * the items' checks after clicks and after a restart, the at-once apply when the any item is
 * checked, and widths kept to the pixel through a new run and an F5 refresh.
 */
#include "test_column_widths_support.h"

#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"

#include <QAction>
#include <QApplication>

namespace {

class ColumnWidthMenu : public MainWindowFixture
{
protected:
    // ColumnsQuery(n) yields a result of n columns; the check confirms the grid shows all of them.
    TfrmCorvanemain &StartWithResult(int columns)
    {
        TfrmCorvanemain &w = Start();
        runSql(ColumnsQuery(columns));
        EXPECT_EQ(w.DBGrid1->ColumnCount(), columns);
        return w;
    }
};

} // namespace

TEST_F(ColumnWidthMenu, SaveWithoutAnOpenResultOnlyShowsTheSelfClosingNotice)
{
    TfrmCorvanemain &w = Start();
    // Marker values that a Save without a result must leave as they are.
    w.MainSettings.SavedColWidths[0] = 77;
    w.MainSettings.SavedColCount = 4;
    click("mnuColumnWidthsSave");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "No displayed collumn widths to save.");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(dialogs.last().autoCloseMs, 1100);
    EXPECT_EQ(w.MainSettings.SavedColWidths[0], 77);
    EXPECT_EQ(w.MainSettings.SavedColCount, 4);
}

TEST_F(ColumnWidthMenu, SaveStoresTheWidthsOfAResultWithoutRows)
{
    TfrmCorvanemain &w = Start();
    // A three-column result with no rows: its widths are still saved, and no notice shows.
    runSql(ColumnsQuery(3, true));
    ASSERT_EQ(w.DBGrid1->ColumnCount(), 3);
    SetGridWidths(*w.DBGrid1, {61, 62, 63});
    click("mnuColumnWidthsSave");
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(w.MainSettings.SavedColWidths[0], 61);
    EXPECT_EQ(w.MainSettings.SavedColWidths[1], 62);
    EXPECT_EQ(w.MainSettings.SavedColWidths[2], 63);
    EXPECT_EQ(w.MainSettings.SavedColCount, 3);
}

TEST_F(ColumnWidthMenu, ThirtyColumnsSavedComeBackOnlyOnThirtyColumnResults)
{
    TfrmCorvanemain &w = StartWithResult(30);
    QList<int> widths;
    for (int c = 0; c < 30; ++c)
        widths << 100 + c;
    SetGridWidths(*w.DBGrid1, widths);
    click("mnuColumnWidthsSave");
    EXPECT_EQ(w.MainSettings.SavedColCount, 30);
    // Slot 24 holds 124, the last slot kept; columns 25 to 29 are not stored, though the count is
    // 30.
    EXPECT_EQ(w.MainSettings.SavedColWidths[24], 124);

    click("mnuColumnWidthsReuseMatch");
    ASSERT_TRUE(w.mnuColumnWidthsReuseMatch->isChecked());
    SetGridWidths(*w.DBGrid1, QList<int>(30, 50));
    // With a matching count of 30, only the first 25 columns change, and the other five keep 50.
    w.ApplySavedColumnWidths();
    const QList<int> after = GridWidths(*w.DBGrid1);
    EXPECT_EQ(after.mid(0, 25), widths.mid(0, 25));
    EXPECT_EQ(after.mid(25), QList<int>(5, 50));

    // 29 columns against a saved count of 30 do not match, so nothing is applied.
    runSql(ColumnsQuery(29));
    SetGridWidths(*w.DBGrid1, QList<int>(29, 50));
    w.ApplySavedColumnWidths();
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>(29, 50));
}

TEST_F(ColumnWidthMenu, TheReuseItemsExcludeEachOtherAndCanBothBeOff)
{
    TfrmCorvanemain &w = Start();
    // Both items are cleared first, so the clicks start from a known state whatever was saved
    // before.
    w.mnuColumnWidthsReuseMatch->setChecked(false);
    w.mnuColumnWidthsReuseAny->setChecked(false);

    click("mnuColumnWidthsReuseMatch");
    EXPECT_TRUE(w.mnuColumnWidthsReuseMatch->isChecked());
    EXPECT_FALSE(w.mnuColumnWidthsReuseAny->isChecked());

    click("mnuColumnWidthsReuseAny");
    EXPECT_TRUE(w.mnuColumnWidthsReuseAny->isChecked());
    EXPECT_FALSE(w.mnuColumnWidthsReuseMatch->isChecked());

    // Clicking a checked item unchecks it and leaves neither item checked.
    click("mnuColumnWidthsReuseAny");
    EXPECT_FALSE(w.mnuColumnWidthsReuseAny->isChecked());
    EXPECT_FALSE(w.mnuColumnWidthsReuseMatch->isChecked());

    click("mnuColumnWidthsReuseMatch");
    click("mnuColumnWidthsReuseMatch");
    EXPECT_FALSE(w.mnuColumnWidthsReuseMatch->isChecked());
    EXPECT_FALSE(w.mnuColumnWidthsReuseAny->isChecked());
}

TEST_F(ColumnWidthMenu, ChoosingTheAnyItemPutsTheSavedWidthsOnTheShownColumnsAtOnce)
{
    TfrmCorvanemain &w = StartWithResult(4);
    // Saved slots 120, 0, 80 for three columns; the zero slot keeps column 1 at its own width.
    w.MainSettings.SavedColWidths = {120, 0, 80};
    w.MainSettings.SavedColCount = 3;
    w.mnuColumnWidthsReuseMatch->setChecked(true);
    w.mnuColumnWidthsReuseAny->setChecked(false);
    SetGridWidths(*w.DBGrid1, {51, 52, 53, 54});

    // Four columns against three saved: the matching item leaves them.
    w.ApplySavedColumnWidths();
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({51, 52, 53, 54}));

    // Checking the any item applies the slots at once, with no call to ApplySavedColumnWidths:
    // columns 0 and 2 take 120 and 80, and columns 1 and 3 keep 52 and 54.
    click("mnuColumnWidthsReuseAny");
    EXPECT_FALSE(w.mnuColumnWidthsReuseMatch->isChecked());
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({120, 52, 80, 54}));

    // Unchecking changes no width.
    SetGridWidths(*w.DBGrid1, {51, 52, 53, 54});
    click("mnuColumnWidthsReuseAny");
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({51, 52, 53, 54}));
}

TEST_F(ColumnWidthMenu, WithNeitherItemNoWidthChanges)
{
    TfrmCorvanemain &w = StartWithResult(3);
    w.MainSettings.SavedColWidths = {120, 130, 140};
    w.MainSettings.SavedColCount = 3;
    w.mnuColumnWidthsReuseMatch->setChecked(false);
    w.mnuColumnWidthsReuseAny->setChecked(false);
    SetGridWidths(*w.DBGrid1, {51, 52, 53});
    w.ApplySavedColumnWidths();
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({51, 52, 53}));
}

TEST_F(ColumnWidthMenu, ANewResultOfTheSavedCountGetsTheSavedWidths)
{
    TfrmCorvanemain &w = StartWithResult(3);
    const QList<int> defaults = GridWidths(*w.DBGrid1);
    // With the matching item checked, binding a new three-column result applies 150 and 90 and
    // leaves column 1 at the default width the grid gave it.
    w.MainSettings.SavedColWidths = {150, 0, 90};
    w.MainSettings.SavedColCount = 3;
    w.mnuColumnWidthsReuseMatch->setChecked(true);
    runSql(ColumnsQuery(3));
    const QList<int> after = GridWidths(*w.DBGrid1);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], 150);
    EXPECT_EQ(after[1], defaults[1]);
    EXPECT_EQ(after[2], 90);
}

TEST_F(ColumnWidthMenu, TwoSavedAfterFiveKeepTheOlderSlotsForAnyCount)
{
    TfrmCorvanemain &w = StartWithResult(5);
    SetGridWidths(*w.DBGrid1, {71, 72, 73, 74, 75});
    click("mnuColumnWidthsSave");
    // The two-column save overwrites slots 0 and 1 only; slots 2 to 4 keep 73 to 75 from the
    // five-column save.
    runSql(ColumnsQuery(2));
    SetGridWidths(*w.DBGrid1, {91, 92});
    click("mnuColumnWidthsSave");
    EXPECT_EQ(w.MainSettings.SavedColCount, 2);

    runSql(ColumnsQuery(5));
    SetGridWidths(*w.DBGrid1, QList<int>(5, 40));
    click("mnuColumnWidthsReuseAny");
    // The any item on five columns takes 91 and 92 from the later save and 73, 74, 75 from the
    // earlier one.
    EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({91, 92, 73, 74, 75}));
}

TEST_F(ColumnWidthMenu, AfterARestartTheAnyItemIsOffAndTheMatchingItemAsLeft)
{
    TfrmCorvanemain &w = StartWithResult(2);
    SetGridWidths(*w.DBGrid1, {81, 82});
    click("mnuColumnWidthsSave");
    // Unchecked first, so the click below checks the matching item, and the any click after it
    // turns the matching item off again.
    w.mnuColumnWidthsReuseAny->setChecked(false);
    click("mnuColumnWidthsReuseMatch");
    click("mnuColumnWidthsReuseAny");
    ASSERT_TRUE(w.mnuColumnWidthsReuseAny->isChecked());
    ASSERT_TRUE(Close());

    TfrmCorvanemain &again = Start();
    // The any item starts unchecked after a restart, and the matching item is off as well, because
    // checking the any item had cleared it before the close.
    EXPECT_FALSE(again.mnuColumnWidthsReuseAny->isChecked());
    EXPECT_FALSE(again.mnuColumnWidthsReuseMatch->isChecked());
    EXPECT_EQ(again.MainSettings.SavedColWidths[1], 82);
    EXPECT_EQ(again.MainSettings.SavedColCount, 2);

    // A matching item left checked at the close comes back checked on the next start.
    click("mnuColumnWidthsReuseMatch");
    ASSERT_TRUE(Close());
    EXPECT_TRUE(Start().mnuColumnWidthsReuseMatch->isChecked());
}

// The grid keeps a width it was given to the pixel: through the binding of a new
// result and through a refresh, with either reuse item.
TEST_F(ColumnWidthMenu, SavedWidthsComeBackToThePixelAfterARunAndARefresh)
{
    for (const char *reuseItem : {"mnuColumnWidthsReuseMatch", "mnuColumnWidthsReuseAny"}) {
        SCOPED_TRACE(reuseItem);
        TfrmCorvanemain &w = Start();
        // A fixed table, so the run and F5 both read the same three columns.
        w.LiteConnection1->ExecSQL("DROP TABLE IF EXISTS m; CREATE TABLE m(a INTEGER, b TEXT,"
                                   " c REAL); INSERT INTO m VALUES (1, 'x', 2.5);");
        const QString sql = QStringLiteral("SELECT a, b, c FROM m");
        runSql(sql);
        ASSERT_EQ(w.DBGrid1->ColumnCount(), 3);
        // Column 1's own width, which the zero slot must leave unchanged.
        const int own = w.DBGrid1->ColumnWidth(1);
        // Neither width is a whole number of characters of the grid's font, in
        // average widths or in digits: rounding to characters would change both.
        const QFontMetrics metrics(w.DBGrid1->font());
        for (int pixels : {120, 80}) {
            ASSERT_NE((pixels - 4) % metrics.averageCharWidth(), 0) << pixels;
            ASSERT_NE((pixels - 5) % metrics.horizontalAdvance(QLatin1Char('0')), 0) << pixels;
        }
        w.MainSettings.SavedColWidths = {120, 0, 80};
        w.MainSettings.SavedColCount = 3;
        click(reuseItem);
        // Widths unlike the saved ones, so only a reapply can bring 120 and 80 back.
        SetGridWidths(*w.DBGrid1, {50, own, 50});

        runSql(sql);
        EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({120, own, 80}));

        w.LiteConnection1->ExecSQL("INSERT INTO m VALUES (2, 'y', 3.5);");
        int key = Qt::Key_F5;
        w.FormKeyDown(key, Qt::NoModifier);
        // Two rows prove that F5 read the table again, after which the widths must still be 120,
        // own, 80.
        ASSERT_EQ(w.GridDataSet()->RecordCount(), 2) << "F5 read the rows again";
        EXPECT_EQ(GridWidths(*w.DBGrid1), QList<int>({120, own, 80}));
        // The close writes the database name for the next start.
        ASSERT_TRUE(Close());
    }
}
