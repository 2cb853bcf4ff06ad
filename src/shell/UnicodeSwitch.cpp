// "Use Unicode (change demands reload)": the connection's string format takes
// effect at its next opening, so the switch reconnects.
#include "forms/TfrmCorvanemain.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "workbench/Transactions.h"

#include <QAction>

void TfrmCorvanemain::mnuUnicodeClick()
{
    TransactionButtonsScope buttons(*this);
    PostGridEdit();
    mnuUnicode->setChecked(!mnuUnicode->isChecked());
    MainSettings.Unicode = mnuUnicode->isChecked();
    const bool tableViewOpen = GridDataSet() == LiteTable1 && LiteTable1->Active();

    LiteConnection1->Close();
    LiteConnection1->Options.UseUnicode = MainSettings.Unicode;
    LiteConnection1->Open();   // a failure ends the command with the connection closed

    // Only the table view comes back; a query result is not run again, and the
    // table's menu items and delete button stay as its close left them.
    if (GridDataSet() == LiteTable1 && tableViewOpen) {
        try {
            LiteTable1->Open();
            ApplySavedColumnWidths();
        } catch (const Exception &e) {
            Dialogs().MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
        }
    }
}
