#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::BindEditorsHandlers() {}
void TfrmCorvanemain::ShowMemoEditor() {}
void TfrmCorvanemain::ShowBlobEditor() {}
