#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::BindEditorsHandlers() {}
void TfrmCorvanemain::ShowBlobEditor() {}
