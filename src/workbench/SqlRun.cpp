// Running the active tab's SQL, the transaction buttons and the query's events.
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::ShowNavigatorRefresh() {}
void TfrmCorvanemain::HideNavigatorRefresh() {}
void TfrmCorvanemain::btnExecSQLClick() {}
void TfrmCorvanemain::btnCommitClick() {}
void TfrmCorvanemain::btnRollBackClick() {}
void TfrmCorvanemain::btnCommitMouseEnter() {}
void TfrmCorvanemain::btnRollBackMouseEnter() {}
void TfrmCorvanemain::chkMemoConvClick() {}
void TfrmCorvanemain::LiteQuery1BeforeOpen() {}
void TfrmCorvanemain::LiteQuery1AfterClose() {}
void TfrmCorvanemain::LiteQuery1BeforeInsert() {}
void TfrmCorvanemain::LiteQuery1AfterPost() {}
void TfrmCorvanemain::LiteQuery1BeforeRefresh() {}
int TfrmCorvanemain::MessageDlgTimed(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    return Dialogs().MessageDlg(Msg, DlgType, Buttons, mbNone, 1100);
}
void TfrmCorvanemain::BindSqlRunHandlers() {}
