#include "forms/TfrmCorvanemain.h"
#include "forms/TfrmMemo.h"

void TfrmCorvanemain::CreateMemoEditor()
{
    // Created with the main view state, so the RTF confirmation is shared beyond one showing;
    // FormCreate restores the saved geometry.
    frmMemo = new TfrmMemo(MainViewState, this);
    Run([this] { frmMemo->FormCreate(); });
}

void TfrmCorvanemain::ShowMemoEditor()
{
    frmMemo->CurrentGrid = DBGrid1;
    frmMemo->ShowModal();
}
