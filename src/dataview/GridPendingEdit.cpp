// An edit typed into the grid is never dropped by a command that closes the
// grid's dataset: it is posted first, or its failure stops the command.
#include "forms/TfrmCorvanemain.h"

#include "platform/db/DataSet.h"

void TfrmCorvanemain::PostGridEdit()
{
    // The dataset takes what is still typed into the grid's cell editor.
    if (TDataSet *dataSet = GridDataSet(); dataSet && dataSet->Active())
        dataSet->CheckBrowseMode();
}
