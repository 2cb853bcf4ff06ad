// An edit typed into the grid is never dropped by a command that closes the
// grid's dataset: it is posted first, or its failure stops the command.
#include "forms/TfrmCorvanemain.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"

void TfrmCorvanemain::PostGridEdit()
{
    // A menu command or a shortcut leaves the cell editor open: its text
    // has not reached the field yet.
    DBGrid1->CommitEditor();
    TDataSet *dataSet = GridDataSet();
    if (dataSet && dataSet->Modified())
        dataSet->Post();
}
