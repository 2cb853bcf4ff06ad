// The saved column widths.
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::ApplySavedColumnWidths() {}
