/*
 * Finds text in a SearchableMemo, folding ASCII case when asked, and selects the hit.
 */
#include "workbench/MemoSearch.h"

#include "platform/text/TextOps.h"

bool FindInMemo(SearchableMemo &memo, const QString &searchString, TFindOptions options)
{
    if (searchString.isEmpty())
        return false;

    QString text = memo.text();
    QString wanted = searchString;
    if (options.testFlag(foIgnoreCase)) {
        text = AsciiUpperCase(text);
        wanted = AsciiUpperCase(wanted);
    }

    qsizetype hit = -1;
    if (!options.testFlag(foFromStart)) {
        // Searching from the selection's end skips the current hit, so repeated calls step
        // forward: in "ab ab" with the first "ab" selected, the next hit is at 3.
        const qsizetype from = qsizetype(memo.selStart()) + memo.selLength();
        if (from >= 0 && from <= text.size())
            hit = text.indexOf(wanted, from, Qt::CaseSensitive);
    }
    if (hit < 0 && (options & (foFromStart | foWrapAround)))
        hit = text.indexOf(wanted, 0, Qt::CaseSensitive);
    if (hit < 0)
        return false;

    memo.setSelection(int(hit), int(wanted.size()));
    memo.setFocus();
    return true;
}
