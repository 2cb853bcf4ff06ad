// The SQL tabs: their files, caret label, word wrap, search and fonts.
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::LoadSQLTabFiles() {}
void TfrmCorvanemain::SaveSQLTabFiles() {}
void TfrmCorvanemain::ShowSQLLinePosition() {}
void TfrmCorvanemain::ApplySQLFont() {}
void TfrmCorvanemain::pgctrlSQLChange() {}
void TfrmCorvanemain::mmoSQLStatement1KeyUp() {}
void TfrmCorvanemain::mmoSQLStatement1MouseUp() {}
void TfrmCorvanemain::btnSQLWordWrapClick() {}
void TfrmCorvanemain::btnSearchClick() {}
void TfrmCorvanemain::mnuSqlFontCourierClick() {}
void TfrmCorvanemain::mnuSqlFontLucidaConsClick() {}
void TfrmCorvanemain::mnuSqlFontSize08Click() {}
void TfrmCorvanemain::mnuSqlFontSize10Click() {}
void TfrmCorvanemain::mnuSqlFontSize12Click() {}
void TfrmCorvanemain::BindSqlTabsHandlers() {}
