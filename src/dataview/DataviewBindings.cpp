#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::BindDataviewHandlers() {}
