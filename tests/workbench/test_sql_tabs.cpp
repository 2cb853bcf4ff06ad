/*
 * Drives the main window's SQL tab strip: the caret label, word wrap, the Repository tab, the
 * search prompt and the font menu items. Each test calls Start itself, so any ini written into the
 * folder first is read at startup. Memo access, typing and search answers go through helpers that
 * queue the dialog inputs before clicking the buttons that consume them. After a search, checks
 * read the selection and the recorded dialogs.
 */
#include "support/MainWindowFixture.h"

#include "platform/inifile/IniFile.h"
#include "platform/ui/Memo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString NotFoundTail = "\r\nor no more occurencies of the search string.";

} // namespace

class SqlTabs : public MainWindowFixture
{
protected:
    TMemo *memo(int tab)
    {
        // Indices 0–7 are the SQL tab memos; index 8, and anything above it, means the Repository
        // memo.
        return tab < 8 ? win().mmoSQLStatement[size_t(tab)] : win().mmoSQLRepos;
    }
    QString label() { return win().lbSQLLineNumber->text(); }
    // Types into the tab with word wrap switched off by its button.
    TMemo *unwrapped(int tab, const QString &text)
    {
        typeSql(tab, text);
        // The button toggles wrapping, so it is clicked only when the memo is still wrapped.
        if (memo(tab)->WordWrap())
            click("btnSQLWordWrap");
        return memo(tab);
    }
    void search(const QString &text)
    {
        // The answer is queued before the click, because the click opens the prompt that consumes
        // it.
        dialogs.inputs.push_back(text);
        click("btnSearch");
    }
};

TEST_F(SqlTabs, CaretLabelGivesLineAndPositionOfTheCaretOrTheSelectionStart)
{
    Start();
    TMemo *m = unwrapped(1, "a\r\nbb\r\ncc");
    const struct
    {
        int start, length;
        const char *label;
    } cases[] = {
        {0, 0, "SQL Line Number [SQL2]: 1 / Pos: 1"},
        {7, 0, "SQL Line Number [SQL2]: 3 / Pos: 1"}, // start of the third line
        {6, 0, "SQL Line Number [SQL2]: 2 / Pos: 3"}, // end of the second line
        {4, 5, "SQL Line Number [SQL2]: 2 / Pos: 2"}, // a selection counts from its start
        {9, 0, "SQL Line Number [SQL2]: 3 / Pos: 3"},
    };
    for (const auto &c : cases) {
        m->SetSelection(c.start, c.length);
        // The label is written on the memo's mouse release, emitted here by hand after placing the
        // selection.
        emit m->mouseReleased();
        EXPECT_EQ(label(), c.label) << c.start;
    }
    // A key released in the memo writes the label too.
    m->SetSelStart(0);
    QTest::keyClick(m, Qt::Key_Down);
    EXPECT_EQ(label(), "SQL Line Number [SQL2]: 2 / Pos: 1");

    click("btnSQLWordWrap");
    EXPECT_TRUE(m->WordWrap());
    // Once wrapping is back on, the label names word wrap instead of a position, and a later key
    // release keeps it that way.
    EXPECT_EQ(label(), "SQL Line Number [SQL2]: {Word Wrap}");
    emit m->keyReleased();
    EXPECT_EQ(label(), "SQL Line Number [SQL2]: {Word Wrap}");
}

TEST_F(SqlTabs, ShowHandlerWritesTheLabelForTheRestoredTab)
{
    // SQLtab=4 selects the fifth tab at startup; that memo is still wrapped, so the label shows
    // word wrap.
    folder.write("prog/SQLite-Corvanedb.ini", "[SQL]\r\nSQLtab=4\r\n");
    TfrmCorvanemain &w = Start();
    EXPECT_EQ(w.pgctrlSQL->currentIndex(), 4);
    EXPECT_EQ(label(), "SQL Line Number [SQL5]: {Word Wrap}");
    EXPECT_TRUE(w.btnExecSQL->isEnabled());
}

TEST_F(SqlTabs, RepositoryTabDisablesWordWrapAndExecAndHidesTheLabel)
{
    TfrmCorvanemain &w = Start();
    unwrapped(0, "x");
    const QString before = label();
    // Lets the layout settle, so the geometry is read after the first tab has been laid out.
    QApplication::processEvents();
    const QRect execOnSqlTab = w.btnExecSQL->geometry();
    w.pgctrlSQL->setCurrentIndex(8);
    EXPECT_FALSE(w.btnSQLWordWrap->isEnabled());
    EXPECT_FALSE(w.btnExecSQL->isEnabled());
    EXPECT_TRUE(w.lbSQLLineNumber->isHidden());
    EXPECT_EQ(label(), before);
    // The buttons keep their places: the hidden label's room stays empty.
    QApplication::processEvents();
    // Hiding the label must not shift the Exec button.
    EXPECT_EQ(w.btnExecSQL->geometry(), execOnSqlTab);

    // Word wrap does nothing there, even when asked directly.
    w.btnSQLWordWrapClick();
    EXPECT_TRUE(w.mmoSQLRepos->WordWrap());

    w.pgctrlSQL->setCurrentIndex(2);
    EXPECT_TRUE(w.btnSQLWordWrap->isEnabled());
    EXPECT_TRUE(w.btnExecSQL->isEnabled());
    EXPECT_FALSE(w.lbSQLLineNumber->isHidden());
    EXPECT_EQ(label(), "SQL Line Number [SQL3]: {Word Wrap}");
}

TEST_F(SqlTabs, WordWrapTogglesTheActiveMemoAlone)
{
    Start();
    typeSql(2, "x");
    click("btnSQLWordWrap");
    for (int tab = 0; tab < 9; ++tab)
        EXPECT_EQ(memo(tab)->WordWrap(), tab != 2) << tab;
    // Unwrapped text gets a permanent horizontal scroll bar, and wrapped text gets none.
    EXPECT_EQ(memo(2)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    click("btnSQLWordWrap");
    EXPECT_TRUE(memo(2)->WordWrap());
    EXPECT_EQ(memo(2)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(SqlTabs, SearchMovesFromHitToHitAndWrapsAround)
{
    TfrmCorvanemain &w = Start();
    typeSql(0, "SELECT a FROM t;\r\nSELECT b FROM u");
    // "select" matches "SELECT" ignoring case; the second hit is at 18, after 16 characters and a
    // CR LF, and the third search wraps back to 0 without a box.
    for (int expected : {0, 18, 0}) {
        search("select");
        EXPECT_EQ(memo(0)->SelStart(), expected);
        EXPECT_EQ(memo(0)->SelText(), "SELECT");
    }
    EXPECT_EQ(w.MainViewState.SearchText, "select");
    EXPECT_EQ(dialogs.texts(), QStringList());

    // The prompt: its caption, its prompt and the last search string.
    const auto &prompt = dialogs.last();
    EXPECT_EQ(prompt.kind, RecordingDialogs::Kind::InputQuery);
    EXPECT_EQ(prompt.caption, "SQL script search");
    EXPECT_EQ(prompt.text, "Search SQL string (no line breaks)");
    // The prompt is offered the last search string.
    EXPECT_EQ(prompt.value, "select");
}

struct SearchCase
{
    const char *name;
    int tab;
    QString text;
    QString wanted;
    // For a hit, the match's SelLength must equal the searched text's length.
    int hit;           // selection start of the hit; -1: the not-found box
    const char *where; // the box's middle part when nothing is found
};

class SqlTabsSearch : public SqlTabs, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(SqlTabsSearch, FindsOrShowsThePlainBox)
{
    const SearchCase &c = GetParam();
    Start();
    typeSql(c.tab, c.text);
    // The caret starts at the top, so the first match after it is found.
    memo(c.tab)->SetSelStart(0);
    search(c.wanted);
    if (c.hit >= 0) {
        EXPECT_EQ(dialogs.texts(), QStringList());
        EXPECT_EQ(memo(c.tab)->SelStart(), c.hit);
        EXPECT_EQ(memo(c.tab)->SelLength(), c.wanted.size());
        return;
    }
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowMessage);
    // The not-found text is "Search string [", the string, the tab-specific part, then the shared
    // tail.
    EXPECT_EQ(dialogs.last().text, "Search string [" + c.wanted + c.where + NotFoundTail);
    EXPECT_EQ(memo(c.tab)->SelStart(), 0);
    EXPECT_EQ(memo(c.tab)->SelLength(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlTabsSearch,
    ::testing::Values(SearchCase{"IgnoresAsciiCase", 3, "x\r\nWhere a = 1", "WHERE", 3, ""},
                      SearchCase{"FoldsOnlyAsciiLetters", 0, "SELECT 'Ä'", "'ä'", -1,
                                 "] not within SQL statement"},
                      SearchCase{"TrailingBlankIsPartOfTheString", 0, "ab\r\nab cd", "ab ", 4, ""},
                      SearchCase{"RepositoryIsSearchedToo", 8, "keep\r\nthis", "THIS", 6, ""},
                      SearchCase{"RepositoryHasItsOwnNotFoundText", 8, "keep", "lost", -1,
                                 "] not within SQL Repository"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SqlTabs, CancelledOrBlankSearchDoesNothing)
{
    TfrmCorvanemain &w = Start();
    typeSql(0, "a b");
    search("b");
    ASSERT_EQ(memo(0)->SelStart(), 2);

    // A cancelled prompt is recorded as no answer and leaves the stored search string as "b".
    dialogs.inputs.push_back(std::nullopt);
    click("btnSearch");
    EXPECT_EQ(w.MainViewState.SearchText, "b");

    search(" \t ");
    // A blank answer is stored as typed but starts no search: the selection and the box list are
    // unchanged.
    EXPECT_EQ(w.MainViewState.SearchText, " \t "); // kept untrimmed
    EXPECT_EQ(memo(0)->SelStart(), 2);
    EXPECT_EQ(memo(0)->SelLength(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(SqlTabs, FontItemsSetTheSettingAndAllNineMemosAndTheCloseKeepsThem)
{
    // FontSize=10 in the ini must reach all nine memos and check the matching menu item.
    folder.write("prog/SQLite-Corvanedb.ini", "[SQL]\r\nFontSize=10\r\n");
    TfrmCorvanemain &w = Start();
    for (int tab = 0; tab < 9; ++tab)
        EXPECT_EQ(memo(tab)->font().pointSize(), 10) << tab;
    EXPECT_TRUE(w.mnuSqlFontSize10->isChecked());

    // A font face item and a size item each apply to all nine memos, and each family's items are
    // checked exclusively.
    click("mnuSqlFontLucidaCons");
    click("mnuSqlFontSize12");
    EXPECT_EQ(w.MainSettings.SQLFontName, "Lucida Console");
    EXPECT_EQ(w.MainSettings.SQLFontSize, 12);
    EXPECT_TRUE(w.mnuSqlFontLucidaCons->isChecked());
    EXPECT_FALSE(w.mnuSqlFontCourier->isChecked());
    for (int tab = 0; tab < 9; ++tab) {
        EXPECT_EQ(memo(tab)->font().family(), "Lucida Console") << tab;
        EXPECT_EQ(memo(tab)->font().pointSize(), 12) << tab;
    }
    click("mnuSqlFontCourier");
    click("mnuSqlFontSize08");
    EXPECT_EQ(memo(8)->font().family(), "Courier New");
    EXPECT_EQ(memo(8)->font().pointSize(), 8);

    // Closing writes the last chosen face and size to the [SQL] section of the ini.
    ASSERT_TRUE(Close());
    TIniFile ini(iniPath());
    EXPECT_EQ(ini.ReadString("SQL", "FontName", ""), "Courier New");
    EXPECT_EQ(ini.ReadInteger("SQL", "FontSize", 0), 8);
}

TEST_F(SqlTabs, BothSqlFontsAreDrawnInMonospacedFaces)
{
    // The lower-case family is expected to be kept exactly as written in the ini.
    const struct { const char *ini; const char *family; } cases[] = {
        {"[SQL]\r\nFontName=Lucida Console\r\nFontSize=10\r\n", "Lucida Console"},
        {"[SQL]\r\nFontName=lucida console\r\nFontSize=12\r\n", "lucida console"},
        {"[SQL]\r\nFontName=Courier New\r\nFontSize=8\r\n", "Courier New"},
    };
    for (const auto &c : cases) {
        folder.write("prog/SQLite-Corvanedb.ini", c.ini);
        Start();
        for (int tab = 0; tab < 9; ++tab) {
            const QFont font = memo(tab)->font();
            EXPECT_EQ(font.family().toStdString(), c.family) << tab;
            // A missing face falls back to a monospaced one, never a proportional one.
            EXPECT_EQ(font.styleHint(), QFont::TypeWriter) << c.family << " " << tab;
            const QFontMetrics metrics(font);
            // Strings of narrow "i" and wide "M" are the same width only in a fixed-pitch face.
            EXPECT_EQ(metrics.horizontalAdvance("iiiiiiii"), metrics.horizontalAdvance("MMMMMMMM"))
                << c.family << " " << tab;
        }
        // Discarded before the next pass, so Start reads the newly written ini.
        Discard();
    }
}
