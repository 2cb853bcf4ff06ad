/*
 * Drives the main window's grid display menu items through the fixture and checks both the
 * actions' checked marks and the settings fields or grid properties they control. The toggle test
 * walks a table that pairs each action name with a pointer to a MainSettings member and a pointer
 * to the window's click handler, so one loop covers all five items. The font and size tests walk
 * name-to-value tables. After each click they check that exactly the clicked item of its group is
 * checked.
 */
#include "support/MainWindowFixture.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/DataSet.h"

#include <QAction>

using GridOptions = MainWindowFixture;

TEST_F(GridOptions, EachToggleFlipsItsMarkAndItsFieldOnceWhetherClickedOrCalled)
{
    TfrmCorvanemain &w = Start();
    const struct {
        const char *item;
        bool MainSettings::*field;
        void (TfrmCorvanemain::*handler)();
    } toggles[] = {
        {"mnuDBGridAutoedit", &MainSettings::DBGridAutoEdit,
         &TfrmCorvanemain::mnuDBGridAutoeditClick},
        {"mnuMemoDisplLead", &MainSettings::MemoDisplayLeading,
         &TfrmCorvanemain::mnuMemoDisplLeadClick},
        {"mnuDisplMemoDBGridMarker", &MainSettings::ShowMemoDBGridMarker,
         &TfrmCorvanemain::mnuDisplMemoDBGridMarkerClick},
        {"mnuTitleFontBold", &MainSettings::TitleFontBold,
         &TfrmCorvanemain::mnuTitleFontBoldClick},
        {"mnuColoredGridLines", &MainSettings::ColorGridLines,
         &TfrmCorvanemain::mnuColoredGridLinesClick},
    };
    for (const auto &t : toggles) {
        QAction *item = find<QAction>(t.item);
        const bool before = item->isChecked();
        // The mark and the setting must start in step. Otherwise the flips checked below would
        // prove nothing.
        ASSERT_EQ(w.MainSettings.*t.field, before) << t.item;
        click(t.item);
        // The mark must change exactly once per click, so the action's own toggling and the
        // handler must not both flip it.
        EXPECT_EQ(item->isChecked(), !before) << t.item;
        EXPECT_EQ(w.MainSettings.*t.field, !before) << t.item;
        (w.*t.handler)();
        // The handler is called here as a plain member function with no click. The mark can only
        // return to `before` if the handler sets it itself.
        EXPECT_EQ(item->isChecked(), before) << t.item;
        EXPECT_EQ(w.MainSettings.*t.field, before) << t.item;
    }
}

TEST_F(GridOptions, AutoEditAndBoldTitlesReachTheGrid)
{
    TfrmCorvanemain &w = Start();
    // The title font is made italic first, so the bold toggle can be shown to change only the
    // weight and keep the rest of the font.
    QFont title = w.DBGrid1->TitleFont();
    title.setItalic(true);
    w.DBGrid1->SetTitleFont(title);

    click("mnuDBGridAutoedit");
    EXPECT_TRUE(w.DataSource1->AutoEdit);
    click("mnuTitleFontBold");
    EXPECT_TRUE(w.DBGrid1->TitleFont().bold());
    EXPECT_TRUE(w.DBGrid1->TitleFont().italic());

    click("mnuDBGridAutoedit");
    EXPECT_FALSE(w.DataSource1->AutoEdit);
    click("mnuTitleFontBold");
    EXPECT_FALSE(w.DBGrid1->TitleFont().bold());
    EXPECT_TRUE(w.DBGrid1->TitleFont().italic());
}

TEST_F(GridOptions, TheFontItemsSetTheGridFontNameAndCheckOnlyThemselves)
{
    TfrmCorvanemain &w = Start();
    const struct { const char *item; const char *family; } fonts[] = {
        {"mnuFontArial", "Arial"},           {"mnuFontCalibri", "Calibri"},
        {"mnuFontVerdana", "Verdana"},       {"mnuFontCourierNew", "Courier New"},
        {"mnuFontLucidaSans", "Lucida Sans"}, {"mnuFontTahoma", "Tahoma"},
    };
    // The size read before any font click must survive every family change.
    const int points = w.DBGrid1->font().pointSize();
    for (const auto &f : fonts) {
        click(f.item);
        EXPECT_EQ(w.DBGrid1->font().family(), f.family);
        EXPECT_EQ(w.DBGrid1->font().pointSize(), points);
        // `other.item == f.item` compares pointers. This works because both come from the same
        // array entries.
        for (const auto &other : fonts)
            EXPECT_EQ(find<QAction>(other.item)->isChecked(), other.item == f.item)
                << f.item << " " << other.item;
    }
}

TEST_F(GridOptions, TheSizeItemsSetTheGridFontSizeAndTheSetting)
{
    TfrmCorvanemain &w = Start();
    // The sizes are not in order, so the loop moves the size both up and down.
    const struct { const char *item; int points; } sizes[] = {
        {"mnuFontSize12", 12}, {"mnuFontSize14", 14}, {"mnuFontSize10", 10}, {"mnuFontSize08", 8},
    };
    // Arial is set first so that the family checked after each size click is known.
    click("mnuFontArial");
    for (const auto &s : sizes) {
        click(s.item);
        EXPECT_EQ(w.DBGrid1->font().pointSize(), s.points);
        EXPECT_EQ(w.DBGrid1->font().family(), "Arial");
        EXPECT_EQ(w.MainSettings.DBGridFontSize, s.points);
        for (const auto &other : sizes)
            EXPECT_EQ(find<QAction>(other.item)->isChecked(), other.item == s.item)
                << s.item << " " << other.item;
    }
}
