// Reading big RTF documents into the memo editor's text control and writing
// them back: formatting runs in one paragraph, paragraphs, bulleted
// paragraphs, as many tab stops as paragraphs, and paragraphs of non-Western
// text in \'hh bytes, each at N and 4N.
// Run by hand: ./build/bench/rtf_bench [N]
#include "BenchClock.h"
#include "Headless.h"
#include "RtfSamples.h"
#include "platform/rtf/Rtf.h"

#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>

namespace {

void Measure(const char *name, const QString &rtf, QTextEdit &editor)
{
    const double read = bench::Seconds([&] { ReadRtf(rtf, *editor.document()); });
    qsizetype written = 0;
    const double write = bench::Seconds([&] { written = WriteRtf(*editor.document()).size(); });
    std::printf("%-11s %9lld chars in: read %7.3f s, write %7.3f s, %9lld chars out\n", name,
                qint64(rtf.size()), read, write, qint64(written));
}

} // namespace

int main(int argc, char **argv)
{
    bench::HeadlessApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTextEdit editor;
    editor.resize(600, 400);
    editor.show();
    for (int size : {n, 4 * n}) {
        std::printf("N = %d\n", size);
        Measure("runs", RtfRuns(size), editor);
        Measure("paragraphs", RtfParagraphs(size), editor);
        Measure("bullets", RtfParagraphs(size, RtfBullet), editor);
        Measure("tab stops", RtfParagraphs(size, RtfTabStops(size)), editor);
        Measure("Cyrillic", RtfCodePageText(size, false), editor);
        Measure("Chinese", RtfCodePageText(size, true), editor);
    }
    return 0;
}
