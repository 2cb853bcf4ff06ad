// The picture panel beside the grid.
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::btnPictPanelHideClick() {}
void TfrmCorvanemain::ShowBlobPicture() {}
void TfrmCorvanemain::ClearPicture() {}
