// The windows the program creates once after the main window, in this order:
// the memo editor, the BLOB editor, the column-width window, the table-schema
// window. Each keeps its state between showings.
#include "forms/TfrmCorvanemain.h"
#include "forms/TfrmTableSchema.h"

void TfrmCorvanemain::CreateOtherWindows()
{
    // memo editor
    CreateMemoEditor();

    // BLOB editor
    CreateBlobEditor();

    // column-width window
    CreateColumnWidthsWindow();

    // table-schema window
    frmTableSchema = new TfrmTableSchema(this);
}
