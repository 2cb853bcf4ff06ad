// The table view and the table drop.
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::OpenTableInGrid(const QString &) {}
void TfrmCorvanemain::LiteTable1AfterClose() {}
void TfrmCorvanemain::LiteTable1AfterPost() {}
void TfrmCorvanemain::LiteTable1BeforeInsert() {}
void TfrmCorvanemain::btnTableDeleteClick() {}
void TfrmCorvanemain::mnuTableCloseClick() {}
void TfrmCorvanemain::mnuTablesClick() {}
void TfrmCorvanemain::BindTableViewHandlers() {}
