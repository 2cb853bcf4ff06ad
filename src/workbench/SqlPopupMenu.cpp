/*
 * Derives the SQL pop-up items' enabled states and copies a target's selection to the clipboard.
 */
#include "workbench/SqlPopupMenu.h"

#include "platform/ui/Clipboard.h"
#include "workbench/TextInserter.h"

SQLPopupItemStates PopMnuSQLPopupStates(const InsertTarget *target, bool clipboardHasText)
{
    const bool selected = target && target->selLength() > 0;
    // Copy and cut share the selection test.
    return {selected, selected, clipboardHasText};
}

void CopySelectedText(const InsertTarget *target, ClipboardService &clipboard)
{
    if (target)
        clipboard.WriteText(target->selText());
}
