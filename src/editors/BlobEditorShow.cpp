// The main window's side of the BLOB editor: its creation and its showing.
#include "forms/TfrmBlob.h"
#include "forms/TfrmCorvanemain.h"

#include "platform/db/DBGrid.h"

void TfrmCorvanemain::CreateBlobEditor() { frmBlob = new TfrmBlob(this); }

void TfrmCorvanemain::ShowBlobEditor()
{
    frmBlob->CurrentGrid = DBGrid1;
    frmBlob->ShowModal();
}
