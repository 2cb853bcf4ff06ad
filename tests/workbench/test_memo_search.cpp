/*
 * Tests FindInMemo through FakeMemo, which keeps the text, the selection and a count of focus
 * requests in plain fields. Each test sets a selection, calls FindInMemo and then reads back where
 * the selection went and how often focus was asked for. The cases cover repeated searches that
 * step from hit to hit and wrap, a table of option and selection cases, the letter case of the
 * selected text, and an empty search string.
 */
#include "workbench/MemoSearch.h"

#include <gtest/gtest.h>

namespace {

// Implements SearchableMemo over fields. setSelection stores start and length as given, with no
// clamping to the text, so a test sees exactly what FindInMemo chose.
class FakeMemo : public SearchableMemo
{
public:
    explicit FakeMemo(QString text, int start = 0, int length = 0)
        : m_text(std::move(text)), m_start(start), m_length(length)
    {
    }
    QString text() const override { return m_text; }
    int selStart() const override { return m_start; }
    int selLength() const override { return m_length; }
    void setSelection(int start, int length) override
    {
        m_start = start;
        m_length = length;
    }
    // A hit is expected to add one focus request and a miss none, so this counter tells a found
    // search from one that only left the selection alone.
    void setFocus() override { ++focusCount; }

    // QString::mid clips a range that runs past the end, so this never reads outside m_text.
    QString selected() const { return m_text.mid(m_start, m_length); }
    int focusCount = 0;

private:
    QString m_text;
    int m_start;
    int m_length;
};

// Letters fold and the search wraps past the end.
const TFindOptions PromptOptions = foIgnoreCase | foWrapAround;

} // namespace

TEST(FindInMemo, RepeatedSearchesMoveFromHitToHitAndWrap)
{
    FakeMemo memo("SELECT a FROM t; SELECT b FROM u");
    ASSERT_TRUE(FindInMemo(memo, "select", PromptOptions));
    EXPECT_EQ(memo.selStart(), 0);
    EXPECT_EQ(memo.selLength(), 6);
    ASSERT_TRUE(FindInMemo(memo, "select", PromptOptions));
    EXPECT_EQ(memo.selStart(), 17);
    // The third search starts behind the hit at 17, that is at 23, and finds no further "select",
    // so it wraps back to 0.
    ASSERT_TRUE(FindInMemo(memo, "select", PromptOptions));
    EXPECT_EQ(memo.selStart(), 0);
    EXPECT_EQ(memo.focusCount, 3);
}

TEST(FindInMemo, OptionsDecideWhereTheSearchStartsAndWhatMatches)
{
    struct Case
    {
        const char *name;
        QString text;
        int selStart;
        int selLength;
        QString search;
        TFindOptions options;
        int expectedStart; // -1: not found
    };
    const QString twoSelects = "SELECT a FROM t; SELECT b FROM u";
    const Case cases[] = {
        {"behind the selection", twoSelects, 0, 6, "SELECT", {}, 17},
        {"no wrap after the last hit", twoSelects, 17, 6, "SELECT", {}, -1},
        {"from start ignores the selection", twoSelects, 17, 6, "SELECT", foFromStart, 0},
        {"letter case counts without the flag", twoSelects, 0, 0, "select", foWrapAround, -1},
        {"the hit may start at the caret", twoSelects, 17, 0, "SELECT", {}, 17},
        {"only a to z fold", QString::fromUtf8("x \u00c4 y"), 0, 0, QString::fromUtf8("\u00e4"),
         PromptOptions, -1},
        {"a trailing blank must match", "abc; abc d", 0, 0, "abc ", PromptOptions, 5},
        {"line breaks are two characters", "a\r\nb\r\nselect", 0, 0, "SELECT", PromptOptions, 6},
        {"a selection past the end wraps", "xyz", 2, 9, "x", PromptOptions, 0},
        {"a selection past the end without wrap", "xyz", 2, 9, "x", {}, -1},
        {"a string longer than the text", "ab", 0, 0, "abc", PromptOptions, -1},
    };
    // With a caret of length 0 the search starts at the caret itself, so a hit at 17 counts. A
    // start of 2 with length 9 in "xyz" puts the start past the end, and only wrapping then
    // reaches "x" at 0.
    for (const Case &c : cases) {
        FakeMemo memo(c.text, c.selStart, c.selLength);
        const bool found = FindInMemo(memo, c.search, c.options);
        EXPECT_EQ(found, c.expectedStart >= 0) << c.name;
        if (found) {
            EXPECT_EQ(memo.selStart(), c.expectedStart) << c.name;
            EXPECT_EQ(memo.selLength(), c.search.size()) << c.name;
            EXPECT_EQ(memo.focusCount, 1) << c.name;
        } else {
            // A miss must leave the selection exactly as set and must not ask for focus.
            EXPECT_EQ(memo.selStart(), c.selStart) << c.name;
            EXPECT_EQ(memo.selLength(), c.selLength) << c.name;
            EXPECT_EQ(memo.focusCount, 0) << c.name;
        }
    }
}

TEST(FindInMemo, SelectsTheTextInItsOwnLetterCase)
{
    FakeMemo memo("select A from T");
    ASSERT_TRUE(FindInMemo(memo, "FROM", PromptOptions));
    EXPECT_EQ(memo.selected(), "from");
}

TEST(FindInMemo, AnEmptySearchStringFindsNothing)
{
    // An empty string must fail under every option set, including foFromStart, and must keep
    // selection 2 and 3 untouched.
    for (TFindOptions options : {TFindOptions(), PromptOptions, TFindOptions(foFromStart)}) {
        FakeMemo memo("some text", 2, 3);
        EXPECT_FALSE(FindInMemo(memo, "", options));
        EXPECT_EQ(memo.selStart(), 2);
        EXPECT_EQ(memo.selLength(), 3);
        EXPECT_EQ(memo.focusCount, 0);
    }
}
