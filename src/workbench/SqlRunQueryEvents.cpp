// The events of LiteQuery1 and the "Memo convert" box.
#include "forms/TfrmCorvanemain.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/text/TextOps.h"
#include "workbench/StatementClassification.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

void TfrmCorvanemain::chkMemoConvClick()
{
    edMemoConv->setEnabled(chkMemoConv->isChecked());
}

void TfrmCorvanemain::LiteQuery1BeforeOpen()
{
    if (!chkMemoConv->isChecked()) {
        LiteQuery1->DataTypeMap.Clear();
        return;
    }
    bool ok = false;
    const int size = edMemoConv->text().toInt(&ok, 10);
    if (!ok) {
        // The rule of an earlier open stays in force.
        Dialogs().ShowMessage(QStringLiteral("Missing value for Memo to String field size."));
        return;
    }
    LiteQuery1->DataTypeMap.Clear();
    LiteQuery1->DataTypeMap.AddDBTypeRule(liteText, TFieldType::ftString, size, true);
}

void TfrmCorvanemain::LiteQuery1AfterClose()
{
    mnuSQLdisconnect->setEnabled(false);
    lblRecord->clear();
}

void TfrmCorvanemain::LiteQuery1BeforeInsert()
{
    // The new row goes in either way; a failed re-read is only reported.
    try {
        LiteQuery1->Refresh();
    } catch (const Exception &e) {
        Dialogs().MessageDlg("Could not refresh." + LineBreak + e.Message(), TMsgDlgType::mtError,
                             mbOK);
    }
}

void TfrmCorvanemain::LiteQuery1AfterPost()
{
    if (IsModifyingStatementInAnyCase(LiteQuery1->SQLText()))
        HideNavigatorRefresh();
    else
        ShowNavigatorRefresh();
}

void TfrmCorvanemain::LiteQuery1BeforeRefresh()
{
    // Inside the user's transaction the rows are not read again: the warning is
    // the only message, the abort cancels the refresh without another.
    if (!LiteConnection1->InTransaction())
        return;
    Dialogs().MessageDlg("Unterminated Transaction." + LineBreak + "Refresh aborted.",
                         TMsgDlgType::mtWarning, mbOK);
    Abort();
}
