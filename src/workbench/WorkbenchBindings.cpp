#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::BindWorkbenchHandlers() {}
