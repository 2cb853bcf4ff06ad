/*
 * Tests which key combinations the main window handles as its own and which it passes on to the
 * focused SQL memo. It also covers F5 refreshing the open query and the widths of the status bar
 * panels. KeyCounter, an event filter, counts the non-modifier presses that actually reach a
 * control. Keys starts the window with the first memo focused, and KeysTable runs one test per
 * KeyCase row. KeysF5 adds a table and a counter of query refreshes. A key the window acts on is
 * expected to be withheld from the control, while a key it ignores must arrive there.
 */
#include "support/MainWindowFixture.h"

#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Counts the key presses that reach a control, not those of the modifier keys.
class KeyCounter : public QObject
{
public:
    // Qt removes an event filter when the filter object is destroyed, so a stack instance counts
    // only while it is in scope.
    explicit KeyCounter(QObject *target) { target->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Every path returns false, so counting never consumes an event or changes what the
        // control receives.
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // QTest::keyClick with modifiers also sends presses for the modifier keys. A Ctrl+W click
        // therefore delivers Control and W, and only W is counted, giving 1.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
            ++presses;
        return false;
    }
};

} // namespace

class Keys : public MainWindowFixture
{
protected:
    // Starts the window with SQL1 active, its memo focused.
    TMemo *startFocused()
    {
        TfrmCorvanemain &w = Start();
        // Both the application's active window and the window's own activation are set, so the
        // shortcut handling treats this window as the active one.
        QApplication::setActiveWindow(&w);
        w.activateWindow();
        typeSql(0, "SELECT 1");
        TMemo *memo = w.mmoSQLStatement[0];
        memo->setFocus();
        return memo;
    }
    // Counts only InputQuery records, so an error box or message is not mistaken for a search
    // prompt.
    int prompts() const
    {
        int n = 0;
        for (const auto &s : dialogs.shown)
            n += s.kind == RecordingDialogs::Kind::InputQuery;
        return n;
    }
};

// One row of the key table. togglesWrap expects the memo's word wrap to flip from its initial on
// state, prompts expects one input query, and reachesControl says whether the press must arrive at
// the memo.
struct KeyCase
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString searchText;
    bool togglesWrap;
    bool prompts;
    bool reachesControl;
};

class KeysTable : public Keys, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeysTable, ActOnlyWithExactlyTheirModifiersAndWithholdTheKeyWhenTheyAct)
{
    const KeyCase &c = GetParam();
    TMemo *memo = startFocused();
    // The search text is set before the press because F3 acts on it. Rows treat both empty and
    // whitespace-only text as no search text.
    win().MainViewState.SearchText = c.searchText;
    KeyCounter reached(memo);

    QTest::keyClick(memo, c.key, c.modifiers);

    // The memo starts wrapped, so a toggling key leaves WordWrap false.
    EXPECT_EQ(memo->WordWrap(), !c.togglesWrap);
    EXPECT_EQ(prompts(), c.prompts ? 1 : 0);
    EXPECT_EQ(reached.presses, c.reachesControl ? 1 : 0);
    // Any recorded dialog text fails the test, and the texts are printed joined with | to show
    // what appeared.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
}

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;

// Each row pairs a key with its exact modifiers. Ctrl+W toggles wrap and is withheld, but adding
// Shift or Alt makes it an ordinary key that reaches the memo. F3 prompts only when the search
// text has non-blank characters. Ctrl+H is withheld even with its panel hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeysTable,
    ::testing::Values(KeyCase{"CtrlW", Qt::Key_W, Ctrl, "", true, false, false},
                      KeyCase{"CtrlShiftW", Qt::Key_W, Ctrl | Shift, "", false, false, true},
                      KeyCase{"AltCtrlW", Qt::Key_W, Ctrl | Alt, "", false, false, true},
                      KeyCase{"PlainW", Qt::Key_W, {}, "", false, false, true},
                      KeyCase{"CtrlF", Qt::Key_F, Ctrl, "", false, true, false},
                      KeyCase{"AltCtrlF", Qt::Key_F, Ctrl | Alt, "", false, false, true},
                      KeyCase{"F3WithSearchText", Qt::Key_F3, {}, "x", false, true, false},
                      KeyCase{"ShiftF3WithSearchText", Qt::Key_F3, Shift, "x", false, true, false},
                      KeyCase{"F3WithEmptySearchText", Qt::Key_F3, {}, "", false, false, true},
                      KeyCase{"F3WithBlankSearchText", Qt::Key_F3, {}, " \t ", false, false, true},
                      KeyCase{"CtrlHWithThePanelHidden", Qt::Key_H, Ctrl, "", false, false, false},
                      KeyCase{"CtrlShiftH", Qt::Key_H, Ctrl | Shift, "", false, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Tab 8 holds the repository memo. Ctrl+W there must leave every memo wrapped and keep the text
// that was typed.
TEST_F(Keys, CtrlWOnTheRepositoryTabChangesNothing)
{
    startFocused();
    typeSql(8, "kept");
    win().mmoSQLRepos->setFocus();
    QTest::keyClick(win().mmoSQLRepos, Qt::Key_W, Ctrl);
    for (TMemo *m : win().mmoSQLStatement)
        EXPECT_TRUE(m->WordWrap());
    EXPECT_TRUE(win().mmoSQLRepos->WordWrap());
    EXPECT_EQ(win().mmoSQLRepos->Text(), "kept");
}

// The dialog is a child of the main window yet is its own active window, so both presses reach its
// editor (2) and neither acts on the main memo.
TEST_F(Keys, KeysOfAnotherWindowAreNotTheMainWindowsKeys)
{
    TMemo *memo = startFocused();
    QDialog box(&win());
    auto *editor = new QPlainTextEdit(&box);
    (new QVBoxLayout(&box))->addWidget(editor);
    box.show();
    QApplication::setActiveWindow(&box);
    editor->setFocus();
    KeyCounter reached(editor);

    QTest::keyClick(editor, Qt::Key_W, Ctrl);
    QTest::keyClick(editor, Qt::Key_F, Ctrl);
    EXPECT_TRUE(memo->WordWrap());
    EXPECT_EQ(prompts(), 0);
    EXPECT_EQ(reached.presses, 2);
}

class KeysF5 : public Keys
{
protected:
    // Sets up a one-row table t and counts each AfterRefresh call on the query.
    void SetUp() override
    {
        startFocused();
        win().LiteConnection1->ExecSQL("CREATE TABLE t(a); INSERT INTO t VALUES (1);");
        win().LiteQuery1->AfterRefresh = [this](TDataSet *) { ++refreshes; };
    }
    void pressF5()
    {
        KeyCounter reached(win().mmoSQLStatement[0]);
        QTest::keyClick(win().mmoSQLStatement[0], Qt::Key_F5);
        // Unlike the keys the window acts on, F5 is never withheld from the memo.
        EXPECT_EQ(reached.presses, 1) << "F5 always goes on to the control";
    }
    int refreshes = 0;
};

TEST_F(KeysF5, RefreshesTheQueryOncePerPress)
{
    TLiteQuery *q = win().LiteQuery1;
    q->SetSQLText("SELECT a FROM t");
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    // The row is inserted after Open, so a real refresh shows up as RecordCount moving from 1 to
    // 2.
    win().LiteConnection1->ExecSQL("INSERT INTO t VALUES (2);");
    pressF5();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
}

// The query has SQL but was never opened, so F5 reports the closed dataset through ShowException.
TEST_F(KeysF5, AClosedQueryReportsThatItIsClosed)
{
    win().LiteQuery1->SetSQLText("select a from t");
    pressF5();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_EQ(dialogs.last().text, "Cannot perform this operation on a closed dataset");
}

// Modifying statements are skipped without a refresh or an error box, whatever their letter case.
// By contrast, a closed lowercase select does report.
TEST_F(KeysF5, ModifyingTextInAnyLetterCaseIsNotRefreshed)
{
    for (const char *sql :
         {"insert into t values (3)", "Update t SET a = 1", "drop table t", "CREATE TABLE u(b)"}) {
        win().LiteQuery1->SetSQLText(sql);
        pressF5();
        EXPECT_EQ(refreshes, 0) << sql;
        EXPECT_TRUE(dialogs.texts().isEmpty()) << sql;
    }
}

TEST_F(Keys, PanelZeroTakesWhatTheOtherPanelsLeave)
{
    TfrmCorvanemain &w = Start();
    // The expected pixel widths hold only at 96 pixels per inch, so other screens skip this test.
    if (w.PixelsPerInch() != 96)
        GTEST_SKIP() << "the design widths hold at 96 pixels per inch";
    w.StatusBar1->resize(900, w.StatusBar1->height());
    // At a 900-pixel bar, the database panel takes 562, so the other panels use 900 - 562 = 338.
    EXPECT_EQ(w.StatusBar1->PanelWidth(spDatabase), 562);
    EXPECT_EQ(w.StatusBar1->PanelWidth(spView), 77);

    w.resize(1000, 600);
    QApplication::processEvents();
    // After the window grows, the database panel absorbs the extra width, and the other panels
    // keep their 338.
    EXPECT_EQ(w.StatusBar1->PanelWidth(spDatabase), w.StatusBar1->width() - 338);
    EXPECT_GT(w.StatusBar1->width(), 900);
}

TEST_F(Keys, KeysFromTheWindowSystemTakeTheSameRoad)
{
    TMemo *memo = startFocused();
    win().LiteQuery1->SetSQLText("select 1");
    KeyCounter reached(memo);
    QWindow *window = win().windowHandle();
    ASSERT_NE(window, nullptr);

    // Presses sent to the QWindow take the window-system path. Ctrl+W still acts and is withheld,
    // while F5 and X reach the memo, giving 2 presses and one closed-dataset error.
    QTest::keyClick(window, Qt::Key_W, Ctrl);
    EXPECT_FALSE(memo->WordWrap());
    QTest::keyClick(window, Qt::Key_F5);
    QTest::keyClick(window, Qt::Key_X);
    EXPECT_EQ(reached.presses, 2);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts()[0], "Cannot perform this operation on a closed dataset");
    EXPECT_EQ(memo->Text(), "xSELECT 1");
}

// While a mouse button is held, Ctrl+W goes through as ordinary input. After the release, the same
// keys toggle wrap again.
TEST_F(Keys, CtrlWWithAMouseButtonHeldIsNoShortcut)
{
    TMemo *memo = startFocused();
    QTest::mousePress(memo->viewport(), Qt::LeftButton);
    // Confirms the press really left the button down, so the first Ctrl+W is tested in that state.
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
    QTest::keyClick(memo, Qt::Key_W, Ctrl);
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(memo->WordWrap());
    QTest::keyClick(memo, Qt::Key_W, Ctrl);
    EXPECT_FALSE(memo->WordWrap());
}
