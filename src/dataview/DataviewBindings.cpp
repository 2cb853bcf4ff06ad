/*
 * Binds the data-view handlers by calling six group binders, one after another.
 */
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::BindDataviewHandlers()
{
    BindTableListsHandlers();
    BindTableViewHandlers();
    BindGridDisplayHandlers();
    BindSchemaListingsHandlers();
    BindColumnWidthsHandlers();
    BindExportHandlers();
}
