// The text inserter and the SQL memos' pop-up menu.
#include "forms/TfrmCorvanemain.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Memo.h"
#include "workbench/MemoInsertTarget.h"
#include "workbench/SqlPopupMenu.h"
#include "workbench/TextInserter.h"

#include <QAction>
#include <QMenu>

#include <optional>

namespace {

// The memo of the active tab, the repository included; none for another index.
std::optional<MemoInsertTarget> TargetOf(TMemo *memo, TLoneBreaks pasted = TLoneBreaks::BreakLines)
{
    // A null memo gives no target, and each caller below then skips its action or passes nullptr
    // on.
    if (!memo)
        return std::nullopt;
    // The target wraps the memo with the clipboard and a rule for lone line breaks in pasted text;
    // only InsertSQLText asks for StayInText, and the menu actions take the BreakLines default.
    return std::make_optional<MemoInsertTarget>(*memo, Clipboard(), pasted);
}

// Turns the optional into the raw pointer the shared helpers take: nullptr with no target. The
// pointer points into the caller's local optional, so it must not outlive it.
InsertTarget *Pointer(std::optional<MemoInsertTarget> &target)
{
    return target ? &*target : nullptr;
}

} // namespace

// With no active memo nothing is pasted, but the clipboard is still saved and put back, and
// SavedClipboardText still takes its former text.
void TfrmCorvanemain::InsertSQLText(const QString &Text)
{
    // Names from the lists may hold a lone CR or LF of their own.
    std::optional<MemoInsertTarget> target = TargetOf(ActiveSQLMemo(), TLoneBreaks::StayInText);
    ::InsertSQLText(Text, Clipboard(), Pointer(target), MainViewState.SavedClipboardText);
}

void TfrmCorvanemain::PopMnuSQLPopup()
{
    std::optional<MemoInsertTarget> target = TargetOf(ActiveSQLMemo());
    // The three items' states come from the target's selection and the clipboard's text, worked
    // out again each time the menu opens.
    const SQLPopupItemStates states = PopMnuSQLPopupStates(Pointer(target), Clipboard().HasText());
    popmnuCopy->setEnabled(states.copyEnabled);
    popmnuCut->setEnabled(states.cutEnabled);
    popmnuPaste->setEnabled(states.pasteEnabled);
}

void TfrmCorvanemain::popmnuCutClick()
{
    // Each action looks the memo up again when it is clicked, rather than keeping the one the menu
    // opened for.
    std::optional<MemoInsertTarget> target = TargetOf(ActiveSQLMemo());
    if (target)
        target->cutToClipboard();
}

void TfrmCorvanemain::popmnuCopyClick()
{
    std::optional<MemoInsertTarget> target = TargetOf(ActiveSQLMemo());
    // CopySelectedText gets nullptr when there is no memo, where cut and paste test the target
    // here.
    CopySelectedText(Pointer(target), Clipboard());
}

void TfrmCorvanemain::popmnuPasteClick()
{
    std::optional<MemoInsertTarget> target = TargetOf(ActiveSQLMemo());
    if (target)
        target->pasteFromClipboard();
}

void TfrmCorvanemain::BindTextInsertHandlers()
{
    OnTriggered(popmnuCut, &TfrmCorvanemain::popmnuCutClick);
    OnTriggered(popmnuCopy, &TfrmCorvanemain::popmnuCopyClick);
    OnTriggered(popmnuPaste, &TfrmCorvanemain::popmnuPasteClick);

    // Slots 0 to 7 are filled from mmoSQLStatement, so it must hold at most eight memos for the
    // copy to fit; slot 8 is the repository memo.
    std::array<TMemo *, 9> memos{};
    std::copy(mmoSQLStatement.begin(), mmoSQLStatement.end(), memos.begin());
    memos[8] = mmoSQLRepos;
    for (TMemo *memo : memos) {
        // The memo is captured so the menu opens at the clicked point, mapped from that memo's
        // coordinates to the screen.
        connect(memo, &QWidget::customContextMenuRequested, this, [this, memo](const QPoint &pos) {
            // A failing pop-up handler keeps the menu closed.
            bool ready = false;
            Run([this, &ready] {
                PopMnuSQLPopup();
                // Set as the last step, so it stays false whenever PopMnuSQLPopup does not return
                // normally.
                ready = true;
            });
            // QMenu::exec shows the menu modally and returns once it closes.
            if (ready)
                mnuPopSQL->exec(memo->mapToGlobal(pos));
        });
    }
}
