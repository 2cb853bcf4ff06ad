/*
 * Tests the main window's SQL-text insertion and the memos' context menu, mostly against the
 * system clipboard and, where a clipboard failure is needed, against a FakeClipboard installed for
 * one test. The tab helper types into a memo and sets its selection. openPopup records the Copy,
 * Cut and Paste states while the menu is visible. The tests check where text lands, what the
 * clipboard holds afterwards, what SavedClipboardText keeps, and which failures reach a dialog.
 */
#include "support/MainWindowFixture.h"

#include "FakeClipboard.h"
#include "platform/ui/Memo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>

#include <optional>

namespace {

// Tests declare this after the fake, so it is destroyed first and clears the override before the
// fake it points at goes away.
struct ClipboardOverride
{
    explicit ClipboardOverride(ClipboardService &service) { SetClipboard(&service); }
    ~ClipboardOverride() { SetClipboard(nullptr); }
};

QImage GreenImage()
{
    // Each call builds an equal 3×2 green image, so a clipboard image can be compared with a fresh
    // one.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
}

struct MenuStates
{
    bool copy, cut, paste;
    // The defaulted comparison covers all three flags, which lets EXPECT_EQ compare a whole
    // MenuStates with openPopup's optional.
    bool operator==(const MenuStates &) const = default;
};

} // namespace

class InsertWindow : public MainWindowFixture
{
protected:
    TMemo &tab(int index, const QString &text, int selStart, int selLength = 0)
    {
        typeSql(index, text);
        // Indexes 0–7 pick a statement memo; any other index, 8 in these tests, picks the
        // repository memo.
        TMemo &memo = *(index < 8 ? win().mmoSQLStatement[size_t(index)] : win().mmoSQLRepos);
        memo.SetSelection(selStart, selLength);
        return memo;
    }

    // Asks the memo for its context menu; the item states while it shows, or
    // nothing when it did not show.
    std::optional<MenuStates> openPopup(TMemo &memo)
    {
        std::optional<MenuStates> seen;
        QMenu *menu = win().mnuPopSQL;
        // The timer is queued before the request. If the menu runs its own event loop, the timer
        // fires inside that loop while the menu is visible. Otherwise it fires at the
        // processEvents below, the menu is not visible, and seen stays empty.
        QTimer::singleShot(0, menu, [&] {
            if (menu->isVisible())
                seen = MenuStates{win().popmnuCopy->isEnabled(), win().popmnuCut->isEnabled(),
                                  win().popmnuPaste->isEnabled()};
            menu->close();
        });
        emit memo.customContextMenuRequested(QPoint(4, 4));
        QCoreApplication::processEvents();   // the timer, when no menu ran its loop
        return seen;
    }
};

TEST_F(InsertWindow, InsertsAtTheCaretOfTheActiveTabAndPutsTheFormerTextBack)
{
    TfrmCorvanemain &w = Start();
    QClipboard &clipboard = *QGuiApplication::clipboard();

    TMemo &first = tab(1, "FROM t", 0);
    clipboard.setText("former");
    w.InsertSQLText("SELECT ");
    EXPECT_EQ(first.Text(), "SELECT FROM t");
    // The caret ends after the inserted text: 0 plus the 7 characters of "SELECT ".
    EXPECT_EQ(first.SelStart(), 7);
    EXPECT_EQ(clipboard.text(), "former");
    EXPECT_EQ(w.MainViewState.SavedClipboardText, "former");

    // A selection is replaced; lines joined by CR LF arrive as lines.
    TMemo &repository = tab(8, "one\r\ntwo", 3, 4);
    w.InsertSQLText("A\r\nB");
    EXPECT_EQ(repository.Text(), "oneA\r\nBo");
    // The selection (3, 4) covers "\r\ntw" and is replaced by the 4 characters of "A\r\nB", so the
    // caret lands at 3 + 4 = 7.
    EXPECT_EQ(repository.SelStart(), 7);
    EXPECT_EQ(first.Text(), "SELECT FROM t");

    // An empty clipboard ends holding the inserted text.
    clipboard.clear();
    w.InsertSQLText("x");
    EXPECT_EQ(repository.Text(), "oneA\r\nBxo");
    EXPECT_EQ(clipboard.text(), "x");
    // There was no former text to save, so nothing is kept.
    EXPECT_TRUE(w.MainViewState.SavedClipboardText.isEmpty());
}

// The user's paste brings the desktop's text, whose lines end in LF; the
// inserter brings the program's own, whose lines end in CR LF and whose lone
// CR or LF belongs to a name.
TEST_F(InsertWindow, PasteBreaksLinesAtEveryBreakWhileTheInserterKeepsALoneOne)
{
    TfrmCorvanemain &w = Start();
    QClipboard &clipboard = *QGuiApplication::clipboard();
    TMemo &memo = tab(2, "", 0);
    clipboard.setText("SELECT\n");
    w.popmnuPaste->trigger();
    w.InsertSQLText("\"a\nb\", \"c\rd\"\r\n");
    clipboard.setText("FROM t\rWHERE 1");
    w.popmnuPaste->trigger();
    EXPECT_EQ(memo.Text(), "SELECT\r\n\"a\nb\", \"c\rd\"\r\nFROM t\r\nWHERE 1");
    // Only the three CR LF pairs break lines; the lone LF and CR inside the quoted names stay
    // within their blocks, giving 4 blocks.
    EXPECT_EQ(memo.document()->blockCount(), 4);
}

TEST_F(InsertWindow, ABitmapComesBackAndTextBesideAPictureComesBackAlone)
{
    TfrmCorvanemain &w = Start();
    QClipboard &clipboard = *QGuiApplication::clipboard();
    TMemo &memo = tab(0, "", 0);
    w.MainViewState.SavedClipboardText = "earlier";

    clipboard.setImage(GreenImage());
    w.InsertSQLText("a ");
    EXPECT_EQ(memo.Text(), "a ");
    EXPECT_EQ(clipboard.image(), GreenImage());
    EXPECT_FALSE(clipboard.mimeData()->hasText());
    // A bitmap alone is put back unchanged, and the earlier saved text is not overwritten.
    EXPECT_EQ(w.MainViewState.SavedClipboardText, "earlier");

    auto *both = new QMimeData;
    both->setText("words");
    both->setImageData(GreenImage());
    clipboard.setMimeData(both);
    w.InsertSQLText("b ");
    EXPECT_EQ(memo.Text(), "a b ");
    EXPECT_EQ(clipboard.text(), "words");
    // With text and a picture together, only the text is put back.
    EXPECT_FALSE(clipboard.mimeData()->hasImage());
}

TEST_F(InsertWindow, PopupEnablesCopyAndCutForASelectionAndPasteForText)
{
    Start();
    QClipboard &clipboard = *QGuiApplication::clipboard();

    clipboard.setText("t");
    // No selection disables Copy and Cut; text on the clipboard enables Paste, while an image
    // alone does not.
    EXPECT_EQ(openPopup(tab(3, "abc", 1)), (MenuStates{false, false, true}));
    clipboard.setImage(GreenImage());
    EXPECT_EQ(openPopup(tab(3, "abc", 1, 1)), (MenuStates{true, true, false}));
    // The repository tab is served the same way.
    EXPECT_EQ(openPopup(tab(8, "xyz", 0, 3)), (MenuStates{true, true, false}));
    clipboard.clear();
    EXPECT_EQ(openPopup(tab(8, "xyz", 0, 0)), (MenuStates{false, false, false}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(InsertWindow, CopyCutAndPasteWorkOnTheActiveMemoWithoutSavingTheClipboard)
{
    TfrmCorvanemain &w = Start();
    QClipboard &clipboard = *QGuiApplication::clipboard();
    w.MainViewState.SavedClipboardText = "untouched";

    // Copy replaces a picture with the selected text.
    TMemo &memo = tab(5, "SELECT 1\r\nFROM t", 7, 6);
    clipboard.setImage(GreenImage());
    w.popmnuCopy->trigger();
    EXPECT_EQ(clipboard.text(), "1\r\nFRO");
    EXPECT_FALSE(clipboard.mimeData()->hasImage());
    EXPECT_EQ(memo.Text(), "SELECT 1\r\nFROM t");

    memo.SetSelection(0, 7);
    w.popmnuCut->trigger();
    EXPECT_EQ(memo.Text(), "1\r\nFROM t");
    EXPECT_EQ(clipboard.text(), "SELECT ");

    memo.SetSelection(3, 4);
    w.popmnuPaste->trigger();
    EXPECT_EQ(memo.Text(), "1\r\nSELECT  t");
    EXPECT_EQ(clipboard.text(), "SELECT ");
    EXPECT_EQ(w.MainViewState.SavedClipboardText, "untouched");
}

TEST_F(InsertWindow, ACopyThatCannotOpenTheClipboardReachesTheStandardBoxCutAndPasteStaySilent)
{
    TfrmCorvanemain &w = Start();
    TMemo &memo = tab(0, "abc", 0, 2);
    FakeClipboard fake;
    fake.setText("held");
    fake.failOn = "WriteText";
    ClipboardOverride installed(fake);

    w.popmnuCopy->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::ShowException);
    EXPECT_EQ(dialogs.shown[0].text, "Cannot open clipboard: Access is denied");
    // The failing write throws before the fake empties itself, so its seeded text survives.
    EXPECT_EQ(fake.text, "held");

    dialogs.clear();
    // The copy already counted one WriteText, so the cut's write is the second one and throws; the
    // memo keeps "abc".
    fake.failOnCall = 2;   // the cut's write
    w.popmnuCut->trigger();
    EXPECT_EQ(memo.Text(), "abc");
    fake.failOn = "ReadText";
    fake.failOnCall = 1;
    w.popmnuPaste->trigger();
    // The paste fails on its first read and the memo keeps "abc"; neither failure shows a box,
    // unlike the copy.
    EXPECT_EQ(memo.Text(), "abc");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(InsertWindow, APopupHandlerThatFailsKeepsTheMenuClosed)
{
    Start();
    FakeClipboard fake;
    fake.failOn = "HasText";
    ClipboardOverride installed(fake);

    // HasText fails while the menu's states are being worked out, so the menu never becomes
    // visible and exactly one ShowException box reports it.
    EXPECT_EQ(openPopup(tab(2, "abc", 0, 1)), std::nullopt);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::ShowException);
}
