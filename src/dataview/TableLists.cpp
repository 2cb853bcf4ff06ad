// The tables and fields lists.
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::RefreshTablesList() {}
void TfrmCorvanemain::RefreshFieldsList() {}
void TfrmCorvanemain::btnTblListUpdateClick() {}
void TfrmCorvanemain::chkTableSourceClick() {}
void TfrmCorvanemain::chkTablesListLeftClick() {}
void TfrmCorvanemain::lbTablesClick() {}
void TfrmCorvanemain::lbTablesDblClick() {}
void TfrmCorvanemain::lbFieldsDblClick() {}
void TfrmCorvanemain::BindTableListsHandlers() {}
