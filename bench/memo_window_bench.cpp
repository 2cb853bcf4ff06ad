// The memo editor on big formatted memos, on the real main window headless:
// opening a memo, typing one character and writing it back with OK (a memo
// without a change keeps what is stored) for four shapes of RTF, and the
// paragraph tools (bullets on, then the indent) on the whole text. Each case
// runs at N and at 4N by turns, so that a passing load on the machine meets
// both alike, and the best of the rounds counts. Work that grows with the
// size takes about 4 times as long at 4N; work that grows with its square, 16.
// The editor is driven as the tests drive it, without its modal loop.
// Run by hand: ./build/bench/memo_window_bench [N [rounds]] (2000 and 5 by default)
#include "BenchClock.h"
#include "BenchDatabase.h"
#include "Headless.h"
#include "RtfSamples.h"
#include "forms/TfrmMemo.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// The table the grid shows: notes(id, body TEXT) with one row.
bool MakeDatabase(const QString &path)
{
    return bench::Exec(path, QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                            "INSERT INTO notes VALUES (1, 'x');"));
}

struct Best
{
    double small = std::numeric_limits<double>::infinity(); // seconds at N
    double large = std::numeric_limits<double>::infinity(); // seconds at 4N
};

// `run` sets up for the size it is given, untimed, and returns the seconds of
// the part that counts.
Best AtNAnd4N(int n, int rounds, const std::function<double(int)> &run)
{
    Best best;
    for (int round = 0; round < rounds; ++round) {
        best.small = std::min(best.small, run(n));
        best.large = std::min(best.large, run(4 * n));
    }
    return best;
}

void Print(const char *name, const Best &best)
{
    std::printf("  %-34s %8.3f s %8.3f s %7.2f\n", name, best.small, best.large,
                best.large / best.small);
}

// The grid's body cell, and the memo editor on it.
class MemoOnGrid
{
public:
    explicit MemoOnGrid(TfrmCorvanemain &window) : m_window(window) {}

    TfrmMemo &memo() { return *m_window.frmMemo; }
    // Stores `text` in the body field, as an edit in the grid would.
    void store(const QString &text)
    {
        TDataSet *data = m_window.GridDataSet();
        data->Edit();
        data->FieldByName("body")->SetAsString(text);
        data->Post();
    }
    // What the editor's showing runs.
    void show()
    {
        memo().CurrentGrid = m_window.DBGrid1;
        memo().FormShow();
    }

private:
    TfrmCorvanemain &m_window;
};

} // namespace

int main(int argc, char **argv)
{
    bench::HeadlessApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    bench::Installation installation;
    const QString path = installation.FilePath(QStringLiteral("bench.db3"));
    if (!MakeDatabase(path))
        return 1;

    bool wrong = false;
    {
        bench::MainWindow main(installation, {path});
        TfrmCorvanemain &window = main.window;
        window.OpenTableInGrid(QStringLiteral("notes"));
        window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(0, 1));
        MemoOnGrid grid(window);
        TfrmMemo &memo = grid.memo();

        std::printf("memo editor, N = %d, best of %d rounds; goal: 4N / N about 4, never 16\n", n,
                    rounds);
        std::printf("  %-34s %10s %10s %7s\n", "", "N", "4N", "4N / N");
        std::printf("opening + one change + OK\n");
        const struct
        {
            const char *name;
            std::function<QString(int)> rtf;
        } shapes[] = {
            {"formatting runs in one paragraph", RtfRuns},
            {"paragraphs", [](int size) { return RtfParagraphs(size); }},
            {"bulleted paragraphs", [](int size) { return RtfParagraphs(size, RtfBullet); }},
            {"paragraphs with tab stops",
             [](int size) { return RtfParagraphs(size, RtfTabStops(size / 10)); }},
        };
        for (const auto &shape : shapes) {
            const QString rtf[2] = {shape.rtf(n), shape.rtf(4 * n)};
            const Best best = AtNAnd4N(n, rounds, [&](int size) {
                grid.store(rtf[size == n ? 0 : 1]);
                const double seconds = bench::Seconds([&] {
                    grid.show();
                    QTextCursor(memo.RichEdit1->document()).insertText(QStringLiteral("+"));
                    memo.btnOK->click();
                });
                wrong = wrong || memo.PlainText();
                return seconds;
            });
            Print(shape.name, best);
        }

        std::printf("the whole text selected\n");
        const Best tools = AtNAnd4N(n, rounds, [&](int size) {
            grid.store(RtfParagraphs(size));
            grid.show();
            memo.RichEdit1->selectAll();
            const double seconds = bench::Seconds([&] {
                memo.btnBullets->click();
                memo.btnIndent->click();
            });
            const QTextBlockFormat last =
                memo.RichEdit1->document()->lastBlock().previous().blockFormat();
            wrong = wrong || last.leftMargin() != 20 || last.textIndent() != -20;
            memo.btCancel->click();
            return seconds;
        });
        Print("bullets, then the indent", tools);
    }
    if (wrong)
        std::fprintf(stderr, "the editor did not do what was timed: see the memo tests\n");
    return wrong ? 1 : 0;
}
