/*
 * Connects the editors' handlers; for now that is only the picture panel's.
 */
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::BindEditorsHandlers()
{
    BindPicturePanelHandlers();
}
