/*
 * Tests InsertSQLText, which pastes a snippet into a memo by way of the clipboard and then
 * restores what the clipboard held, along with the popup-menu helpers, all against FakeClipboard
 * and FakeMemoTarget. The fake records each clipboard call by name in log and can be made to fail
 * the nth call of one name through failOn and failOnCall. With it the tests pin down the order of
 * the steps and which failures throw EClipboardError and which are swallowed. The saved string
 * receives the former clipboard text only when text was found there.
 */
#include "FakeClipboard.h"

#include "workbench/SqlPopupMenu.h"
#include "workbench/TextInserter.h"

#include <gtest/gtest.h>

namespace {
using Kind = TClipboardGraphicKind;
}

TEST(InsertSQLText, PastesAtTheCaretAndPutsTheFormerTextBack)
{
    FakeClipboard clipboard;
    clipboard.setText("former");
    // The caret sits at 3, just after "a\r\n", so the paste lands in front of FROM.
    FakeMemoTarget memo(clipboard, "a\r\nFROM t", 3);
    QString saved = "earlier";

    InsertSQLText("SELECT ", clipboard, &memo, saved);

    EXPECT_EQ(memo.text, "a\r\nSELECT FROM t");
    EXPECT_EQ(clipboard.text, "former");
    EXPECT_EQ(saved, "former");
    // The log fixes the order: test for text, read it, write the snippet, paste it, then write the
    // former text back.
    EXPECT_EQ(clipboard.log,
              QStringList({"HasText", "ReadText", "WriteText", "Paste", "WriteText"}));
}

TEST(InsertSQLText, ReplacesTheSelection)
{
    FakeClipboard clipboard;
    // Caret 7 with a selection of length 1 covers the asterisk, so the paste replaces it.
    FakeMemoTarget memo(clipboard, "SELECT * FROM t", 7, 1);
    QString saved;
    InsertSQLText("a, b", clipboard, &memo, saved);
    EXPECT_EQ(memo.text, "SELECT a, b FROM t");
}

TEST(InsertSQLText, GraphicsComeBackAloneAndTheSavedTextStays)
{
    struct Case
    {
        Kind kind;
        QStringList tests; // presence tests until the first hit
    };
    // Presence tests run text, bitmap, metafile, picture in that order and stop at the first hit,
    // so each later kind costs one more test.
    const Case cases[] = {
        {Kind::gkBitmap, {"HasText", "HasBitmap"}},
        {Kind::gkMetafile, {"HasText", "HasBitmap", "HasMetafile"}},
        {Kind::gkPicture, {"HasText", "HasBitmap", "HasMetafile", "HasPicture"}},
    };
    for (const Case &c : cases) {
        FakeClipboard clipboard;
        clipboard.setGraphic(c.kind, "graphic bytes");
        FakeMemoTarget memo(clipboard, "");
        QString saved = "earlier";

        InsertSQLText("x", clipboard, &memo, saved);

        EXPECT_EQ(memo.text, "x");
        ASSERT_TRUE(clipboard.graphic.has_value());
        EXPECT_EQ(clipboard.graphic->kind, c.kind);
        EXPECT_EQ(clipboard.graphic->data, "graphic bytes");
        EXPECT_FALSE(clipboard.hasText);
        // A graphic is restored through PutGraphic rather than through saved, so saved keeps its
        // earlier value.
        EXPECT_EQ(saved, "earlier");
        EXPECT_EQ(clipboard.log,
                  c.tests + QStringList({"CopyGraphic", "WriteText", "Paste", "PutGraphic"}));
    }
}

TEST(InsertSQLText, AClipboardWithoutTheFourKindsKeepsTheInsertedText)
{
    // otherFormats marks a clipboard holding something none of the four presence tests recognize;
    // either way nothing is restored, the snippet stays on the clipboard and saved is cleared.
    for (bool otherFormats : {false, true}) {
        FakeClipboard clipboard;
        clipboard.otherFormats = otherFormats;
        FakeMemoTarget memo(clipboard, "");
        QString saved = "earlier";

        InsertSQLText("SELECT ", clipboard, &memo, saved);

        EXPECT_EQ(memo.text, "SELECT ");
        EXPECT_EQ(clipboard.text, "SELECT ");
        EXPECT_TRUE(saved.isEmpty());
    }
}

TEST(InsertSQLText, TextBesideAPictureComesBackAlone)
{
    FakeClipboard clipboard;
    clipboard.setText("former");
    clipboard.setGraphic(Kind::gkPicture, "png");
    FakeMemoTarget memo(clipboard, "");
    QString saved;

    // HasText hits first, so only the text is restored and the picture beside it is lost.
    InsertSQLText("x", clipboard, &memo, saved);

    EXPECT_EQ(clipboard.text, "former");
    EXPECT_FALSE(clipboard.graphic.has_value());
}

TEST(InsertSQLText, WithoutATargetOnlyTheClipboardIsUsed)
{
    FakeClipboard clipboard;
    clipboard.setText("former");
    QString saved;
    // With a null target nothing is pasted, and the clipboard still ends up holding its former
    // text.
    InsertSQLText("x", clipboard, nullptr, saved);
    EXPECT_EQ(clipboard.text, "former");
    EXPECT_FALSE(clipboard.log.contains("Paste"));
}

TEST(InsertSQLText, EachFailurePointEitherPropagatesOrIsIgnored)
{
    enum class Start { Text, Bitmap, Metafile, Picture };
    struct Case
    {
        const char *name;
        Start start;
        const char *failOn;
        // failOnCall picks which call of that name fails, so WriteText with 2 hits the write that
        // restores the former text.
        int failOnCall;
        bool throws;
        bool inserted;
        const char *clipboardText; // nullptr: the start's graphic is back, no text
        const char *saved;
    };
    // Failures in the presence tests, in reading the text or in restoring it throw; failures in
    // CopyGraphic or PutGraphic are ignored and leave the snippet on the clipboard; a failed first
    // WriteText or Paste stops the insertion without throwing and leaves the clipboard as it was.
    // saved already holds "former" once ReadText has succeeded.
    const Case cases[] = {
        {"text test", Start::Text, "HasText", 1, true, false, "former", "earlier"},
        {"reading the text", Start::Text, "ReadText", 1, true, false, "former", "earlier"},
        {"bitmap test", Start::Bitmap, "HasBitmap", 1, true, false, nullptr, "earlier"},
        {"metafile test", Start::Metafile, "HasMetafile", 1, true, false, nullptr, "earlier"},
        {"picture test", Start::Picture, "HasPicture", 1, true, false, nullptr, "earlier"},
        {"copying a bitmap", Start::Bitmap, "CopyGraphic", 1, false, true, "x", "earlier"},
        {"copying a picture", Start::Picture, "CopyGraphic", 1, false, true, "x", "earlier"},
        {"writing the text", Start::Text, "WriteText", 1, false, false, "former", "former"},
        {"writing beside a graphic", Start::Metafile, "WriteText", 1, false, false, nullptr,
         "earlier"},
        {"pasting", Start::Text, "Paste", 1, false, false, "former", "former"},
        {"putting the text back", Start::Text, "WriteText", 2, true, true, "x", "former"},
        {"putting a graphic back", Start::Picture, "PutGraphic", 1, false, true, "x", "earlier"},
    };
    for (const Case &c : cases) {
        FakeClipboard clipboard;
        if (c.start == Start::Text)
            clipboard.setText("former");
        else
            clipboard.setGraphic(c.start == Start::Bitmap     ? Kind::gkBitmap
                                 : c.start == Start::Metafile ? Kind::gkMetafile
                                                              : Kind::gkPicture,
                                 "graphic");
        clipboard.failOn = c.failOn;
        clipboard.failOnCall = c.failOnCall;
        // Caret 7 in "SELECT ;" is just before the semicolon, so a successful paste gives "SELECT
        // x;".
        FakeMemoTarget memo(clipboard, "SELECT ;", 7);
        QString saved = "earlier";

        bool threw = false;
        try {
            InsertSQLText("x", clipboard, &memo, saved);
        } catch (const EClipboardError &) {
            threw = true;
        }

        EXPECT_EQ(threw, c.throws) << c.name;
        EXPECT_EQ(memo.text, c.inserted ? "SELECT x;" : "SELECT ;") << c.name;
        if (c.clipboardText) {
            EXPECT_EQ(clipboard.text, c.clipboardText) << c.name;
            EXPECT_FALSE(clipboard.graphic.has_value()) << c.name;
        } else {
            EXPECT_FALSE(clipboard.hasText) << c.name;
            EXPECT_TRUE(clipboard.graphic.has_value()) << c.name;
        }
        EXPECT_EQ(saved, c.saved) << c.name;
    }
}

TEST(SQLPopupMenu, CopyAndCutNeedASelectionAndPasteNeedsText)
{
    FakeClipboard clipboard;
    // none has its caret at 1 with nothing selected; one selects the single letter b.
    FakeMemoTarget none(clipboard, "abc", 1, 0);
    FakeMemoTarget one(clipboard, "abc", 1, 1);

    // Without a target copy and cut are off, while paste follows the passed has-text flag.
    const SQLPopupItemStates noTarget = PopMnuSQLPopupStates(nullptr, true);
    EXPECT_FALSE(noTarget.copyEnabled);
    EXPECT_FALSE(noTarget.cutEnabled);
    EXPECT_TRUE(noTarget.pasteEnabled);

    const SQLPopupItemStates noSelection = PopMnuSQLPopupStates(&none, false);
    EXPECT_FALSE(noSelection.copyEnabled);
    EXPECT_FALSE(noSelection.cutEnabled);
    EXPECT_FALSE(noSelection.pasteEnabled);

    const SQLPopupItemStates selection = PopMnuSQLPopupStates(&one, true);
    EXPECT_TRUE(selection.copyEnabled);
    EXPECT_TRUE(selection.cutEnabled);
    EXPECT_TRUE(selection.pasteEnabled);
}

TEST(SQLPopupMenu, CopyReplacesAPictureWithTheSelectedText)
{
    FakeClipboard clipboard;
    clipboard.setGraphic(Kind::gkPicture, "png");
    FakeMemoTarget memo(clipboard, "SELECT a", 7, 1);
    CopySelectedText(&memo, clipboard);
    EXPECT_EQ(clipboard.text, "a");
    EXPECT_FALSE(clipboard.graphic.has_value());

    clipboard.setText("kept");
    clipboard.failOn = "WriteText";
    // A failed write throws and leaves the earlier text "kept" on the clipboard.
    EXPECT_THROW(CopySelectedText(&memo, clipboard), EClipboardError);
    EXPECT_EQ(clipboard.text, "kept");

    const QStringList before = clipboard.log;
    // A null target makes no clipboard call at all, so the log does not grow.
    CopySelectedText(nullptr, clipboard);
    EXPECT_EQ(clipboard.log, before);
}
