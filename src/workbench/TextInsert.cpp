// The text inserter and the SQL memos' pop-up menu.
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::InsertSQLText(const QString &) {}
void TfrmCorvanemain::PopMnuSQLPopup() {}
void TfrmCorvanemain::popmnuCutClick() {}
void TfrmCorvanemain::popmnuCopyClick() {}
void TfrmCorvanemain::popmnuPasteClick() {}
void TfrmCorvanemain::BindTextInsertHandlers() {}
