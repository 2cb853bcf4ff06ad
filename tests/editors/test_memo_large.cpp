// Big formatted memos open, are formatted and are written back whole. How
// their time grows with their size is measured by bench/memo_window_bench.
#include "test_memo_support.h"

#include "RtfSamples.h"
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>

#include <functional>

namespace {

// The larger size of bench/memo_window_bench, which times these cases.
constexpr int Size = 8000;

using MemoLargeContent = MemoWindow;

// Opening a memo, changing it and writing it back with OK: the field then
// holds the editor's text and paragraphs, still formatted. OK trims the
// blanks at both ends, among them the empty paragraph after the last \par.
// (A memo OK'd without a change keeps what is stored.)
TEST_F(MemoLargeContent, OpeningAndWritingBackKeepTheWholeText)
{
    const struct
    {
        const char *name;
        std::function<QString(int)> rtf;
        int paragraphs;
        bool bullets;
        int tabStops; // a paragraph keeps at most 32
    } cases[] = {
        {"formatting runs in one paragraph", RtfRuns, 1, false, 0},
        {"paragraphs", [](int n) { return RtfParagraphs(n); }, Size, false, 0},
        {"bulleted paragraphs", [](int n) { return RtfParagraphs(n, RtfBullet); }, Size, true, 0},
        {"paragraphs with tab stops", [](int n) { return RtfParagraphs(n, RtfTabStops(n / 10)); },
         Size, false, 32},
    };
    startWith(QStringLiteral("x"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store(c.rtf(Size));
        show();
        QTextCursor(memo().RichEdit1->document()).insertText(QStringLiteral("+"));
        memo().btnOK->click();
        EXPECT_FALSE(memo().PlainText());

        const QTextDocument &shown = *memo().RichEdit1->document();
        ASSERT_EQ(shown.blockCount(), c.paragraphs);
        QTextDocument back;
        ASSERT_TRUE(ReadRtf(stored().toString(), back));
        EXPECT_EQ(back.blockCount(), c.paragraphs);
        EXPECT_EQ(back.toRawText(), shown.toRawText());
        for (const QTextBlock &b : {back.firstBlock(), back.lastBlock()}) {
            EXPECT_EQ(b.textList() != nullptr, c.bullets);
            EXPECT_EQ(b.blockFormat().tabPositions().size(), c.tabStops);
        }
    }
}

// The paragraph tools on the whole of a big memo: bullets on, then the
// indent, which takes them off again.
TEST_F(MemoLargeContent, ParagraphToolsApplyToTheWholeText)
{
    startWith(QStringLiteral("x"));
    store(RtfParagraphs(Size));
    show();
    const QTextDocument &doc = *memo().RichEdit1->document();
    ASSERT_EQ(doc.blockCount(), Size + 1);
    // The paragraphs that have a bullet, and that stand at `first` with the
    // following lines at `first` + `offset`, in points.
    const auto count = [&doc](bool bullet, qreal first, qreal offset) {
        int matching = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QTextBlockFormat f = b.blockFormat();
            matching += (b.textList() != nullptr) == bullet &&
                        f.leftMargin() + f.textIndent() == first && -f.textIndent() == offset;
        }
        return matching;
    };

    memo().RichEdit1->selectAll();
    memo().btnBullets->click();
    EXPECT_EQ(count(true, 10, 10), Size + 1);

    memo().btnIndent->click();
    EXPECT_EQ(doc.blockCount(), Size + 1);
    EXPECT_EQ(count(false, 0, 20), Size + 1);
    const QTextBlock last = doc.lastBlock().previous();
    EXPECT_EQ(last.textList(), nullptr);
    EXPECT_EQ(last.blockFormat().leftMargin(), 20);
    EXPECT_EQ(last.blockFormat().textIndent(), -20);
    memo().btCancel->click();
}

} // namespace
