// Big formatted memos open, are formatted and are written back in time
// proportional to their size. Each case is timed at n and at 4n: the larger
// takes about four times as long, never sixteen.
#include "test_memo_support.h"

#include "support/RtfSamples.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace {

struct Timing
{
    double small = 1e9, large = 1e9; // seconds, the best at n and at 4n
};

// Times `run` at n and at 4n by turns, so that a passing load on the machine
// meets both alike, and keeps the best of each; `run` sets up for the size it
// is given and returns the seconds of the part that counts. Once `budget`
// seconds have passed no further round starts: a quadratic version fails in
// seconds instead of minutes.
Timing TimeAtNAnd4N(int n, const std::function<double(int)> &run, double budget = 3.0)
{
    Timing timing;
    QElapsedTimer spent;
    spent.start();
    for (int round = 0; round < 5 && spent.nsecsElapsed() < budget * 1e9; ++round) {
        timing.small = std::min(timing.small, run(n));
        timing.large = std::min(timing.large, run(4 * n));
    }
    return timing;
}

double Seconds(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

class MemoLargeContent : public MemoWindow
{
protected:
    void store(const QString &text)
    {
        TDataSet *data = win().GridDataSet();
        data->Edit();
        body()->SetAsString(text);
        data->Post();
    }
};

// Opening a memo and writing it back with OK.
TEST_F(MemoLargeContent, OpeningAndWritingBackScaleLinearly)
{
    const struct
    {
        const char *name;
        std::function<QString(int)> rtf;
    } cases[] = {
        {"formatting runs in one paragraph", RtfRuns},
        {"paragraphs", [](int n) { return RtfParagraphs(n); }},
        {"bulleted paragraphs", [](int n) { return RtfParagraphs(n, RtfBullet); }},
        {"paragraphs with tab stops", [](int n) { return RtfParagraphs(n, RtfTabStops(n / 10)); }},
    };
    const int n = 2000;
    startWith(QStringLiteral("x"));
    for (const auto &c : cases) {
        const QString rtf[2] = {c.rtf(n), c.rtf(4 * n)};
        const Timing t = TimeAtNAnd4N(n, [&](int size) {
            store(rtf[size == n ? 0 : 1]);
            return Seconds([&] {
                show();
                memo().btnOK->click();
            });
        });
        EXPECT_FALSE(memo().PlainText()) << c.name;
        EXPECT_LT(t.large, 8 * t.small)
            << c.name << ": " << t.small << " s at n = " << n << ", " << t.large << " s at 4n";
    }
}

// The paragraph tools on the whole of a big memo: bullets on, then the
// indent, which takes them off again.
TEST_F(MemoLargeContent, ParagraphToolsOnTheWholeTextScaleLinearly)
{
    const int n = 2000;
    startWith(QStringLiteral("x"));
    const Timing t = TimeAtNAnd4N(n, [&](int size) {
        store(RtfParagraphs(size));
        show();
        memo().RichEdit1->selectAll();
        const double seconds = Seconds([&] {
            memo().btnBullets->click();
            memo().btnIndent->click();
        });
        const QTextDocument &doc = *memo().RichEdit1->document();
        EXPECT_EQ(doc.blockCount(), size + 1);
        const QTextBlock last = doc.lastBlock().previous();
        EXPECT_EQ(last.textList(), nullptr);
        EXPECT_EQ(last.blockFormat().leftMargin(), 20);
        EXPECT_EQ(last.blockFormat().textIndent(), -20);
        memo().btCancel->click();
        return seconds;
    });
    EXPECT_LT(t.large, 8 * t.small)
        << t.small << " s at n = " << n << ", " << t.large << " s at 4n";
}

} // namespace
