#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::BindEditorsHandlers()
{
    BindPicturePanelHandlers();
}
void TfrmCorvanemain::ShowMemoEditor() {}
