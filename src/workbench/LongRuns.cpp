// Long runs of "Open/Exec SQL", the table view and the refreshes: the window
// repaints, the status bar counts the rows read, and Esc interrupts.
#include "forms/TfrmCorvanemain.h"

#include "platform/db/LongRunWatch.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"
#include "workbench/LongRunStatus.h"

#include <memory>
#include <optional>

void TfrmCorvanemain::BindLongRunHandlers()
{
    auto *watch = new TLongRunWatch(LiteConnection1, this);
    // The panel's own text comes back when the run is over, so a failed run
    // leaves the status bar as an earlier run left it.
    auto saved = std::make_shared<std::optional<QString>>();
    watch->ShowProgress = [this, saved](qint64 rowsRead) {
        if (!*saved)
            *saved = StatusBar1->PanelText(spDatabase);
        StatusBar1->SetPanelText(spDatabase, LongRunStatusText(MainViewState.StatusText, rowsRead));
    };
    watch->RunEnded = [this, saved] {
        if (*saved)
            StatusBar1->SetPanelText(spDatabase, **saved);
        saved->reset();
    };
}
