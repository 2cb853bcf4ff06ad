/*
 * Tests the main window's help menu and window-mode menu through the shared main-window fixture.
 * Documentation items and F1 send their page addresses to a replaced URL opener, so no browser
 * starts and the tests can compare the exact addresses. The map-rules item must show exactly one
 * informational message. The window-mode items act as a radio pair that sets or clears the
 * stays-on-top hint. Each test begins with Start(), and any stay-on-top choice is gone after a
 * Close() and a new Start().
 */
#include "support/MainWindowFixture.h"

#include "platform/ui/Memo.h"
#include "platform/ui/Splitter.h"
#include "shell/HelpLinks.h"

#include <QAction>
#include <QApplication>
#include <QSplitter>
#include <QTest>
#include <QWindow>

namespace {

class Help : public MainWindowFixture
{
protected:
    // Records each address as a string in call order, so a test can compare the whole sequence of
    // opened pages at once.
    Help() { SetUrlOpener([this](const QUrl &url) { opened << url.toString(); }); }
    // Clears the opener before the fixture dies, because the installed lambda captures this and
    // would otherwise be left pointing at a destroyed object.
    ~Help() override { SetUrlOpener(nullptr); }

    QStringList opened;
};

using HelpWindowModes = MainWindowFixture;

} // namespace

TEST_F(Help, DocumentationLinksOpenTheTwoPages)
{
    Start();

    click("mnuSQLiteSQL");
    click("mnuDataTypes");

    EXPECT_EQ(opened, (QStringList{"https://www.sqlite.org/lang.html",
                                   "https://www.sqlite.org/datatype3.html"}));
    // An empty dialog record shows that opening the pages raised no error box.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Help, F1OpensTheLanguagePage)
{
    TfrmCorvanemain &w = Start();
    // Asserts the shortcut first, so a changed key binding fails here with a clear message rather
    // than as a missing address.
    ASSERT_EQ(w.mnuSQLiteSQL->shortcut(), QKeySequence(Qt::Key_F1));
    // The window is activated, the memo focused and pending events processed before the press, so
    // F1 travels the same focus path a user's key would.
    w.activateWindow();
    w.mmoSQLStatement[0]->setFocus();
    QApplication::processEvents();

    QTest::keyClick(w.mmoSQLStatement[0], Qt::Key_F1);

    EXPECT_EQ(opened, QStringList{"https://www.sqlite.org/lang.html"});
}

TEST_F(Help, MapRulesNote)
{
    Start();
    // Drops the dialogs recorded while starting, so only the menu item's box is counted.
    dialogs.clear();

    click("mnuMapRules");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    // The expected text uses \r\n line breaks, and it must match character for character.
    EXPECT_EQ(dialogs.last().text, "Hard coded MapRules:\r\n"
                                   "  'sqlite_version' => String(10)\r\n"
                                   "  'tbl_name' => String(45)\r\n"
                                   "  'sql' => Memo\r\n"
                                   "  'Tables' => String(45)\r\n"
                                   "  'VIEWs' => String(45)\r\n"
                                   "  'INDEXes' => String(45)");
}

TEST_F(HelpWindowModes, StayOnTopAndNormalSwitchTheHintAndTheRadioItems)
{
    TfrmCorvanemain &w = Start();
    ASSERT_TRUE(w.mnuWindowNormal->isChecked());
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_FALSE(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);

    click("mnuWindowStayOnTop");
    EXPECT_TRUE(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.mnuWindowStayOnTop->isChecked());
    EXPECT_FALSE(w.mnuWindowNormal->isChecked());
    EXPECT_TRUE(w.isVisible());

    // Clicking the already checked radio item keeps the mode, so the hint stays set rather than
    // toggling off.
    click("mnuWindowStayOnTop");   // again: the same mode
    EXPECT_TRUE(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.mnuWindowStayOnTop->isChecked());

    click("mnuWindowNormal");
    EXPECT_FALSE(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.mnuWindowNormal->isChecked());
    EXPECT_FALSE(w.mnuWindowStayOnTop->isChecked());
    EXPECT_TRUE(w.isVisible());
}

// The chosen mode is not carried across a close, so every new window starts in Normal.
TEST_F(HelpWindowModes, EveryStartIsNormal)
{
    Start();
    click("mnuWindowStayOnTop");
    Close();

    TfrmCorvanemain &w = Start();
    EXPECT_TRUE(w.mnuWindowNormal->isChecked());
    EXPECT_FALSE(w.mnuWindowStayOnTop->isChecked());
    EXPECT_FALSE(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(HelpWindowModes, MinimumHeightFollowsTheSqlArea)
{
    TfrmCorvanemain &w = Start();
    // The 800-pixel height gives the splitter enough room to hold a 300-pixel top pane.
    w.resize(w.width(), 800);
    QApplication::processEvents();

    // The sum of both panes is kept, so setSizes only moves the divider instead of rescaling the
    // splitter.
    const int total = w.Splitter1->sizes().at(0) + w.Splitter1->sizes().at(1);
    w.Splitter1->setSizes({300, total - 300});
    QApplication::processEvents();
    ASSERT_EQ(w.PanelTop->height(), 300);
    // The two cases show the minimum height is the top panel's height plus 245: 300 gives 545 and
    // 120 gives 365.
    EXPECT_EQ(w.minimumHeight(), 545);

    w.Splitter1->setSizes({120, total - 120});
    QApplication::processEvents();
    ASSERT_EQ(w.PanelTop->height(), 120);
    EXPECT_EQ(w.minimumHeight(), 365);
}
