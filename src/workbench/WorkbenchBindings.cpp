/*
 * Connects the handlers of each workbench area to the main window in one call.
 */
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::BindWorkbenchHandlers()
{
    BindSqlRunHandlers();
    BindSqlTabsHandlers();
    BindTextInsertHandlers();
    BindSqlMenuHandlers();
    BindLongRunHandlers();
}
