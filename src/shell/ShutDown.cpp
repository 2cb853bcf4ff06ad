// The end of a run: the close question, the close handler and "Exit".
#include "forms/TfrmCorvanemain.h"

#include "platform/core/Exception.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteConnection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Splitter.h"
#include "workbench/Transactions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

void TfrmCorvanemain::FormCloseQuery(bool &canClose)
{
    // A refused COMMIT keeps the window open.
    TransactionButtonsScope buttons(*this);
    PostGridEdit();
    if (!LiteConnection1->InTransaction())
        return;
    const int answer = Dialogs().MessageDlg(
        QStringLiteral("Database is in state of an unterminated transaction.") + LineBreak +
            QStringLiteral("If you close the application without treminating the transaction, "
                           "results of updates will be lost.") +
            LineBreak + LineBreak +
            QStringLiteral("Confirm transaction [COMMIT] before FormClose?"),
        TMsgDlgType::mtConfirmation, mbYes | mbCancel, mbYes);
    if (answer == mrYes) {
        LiteConnection1->Commit();
        return;
    }
    canClose = false;
    Dialogs().MessageDlg(QStringLiteral("FormClose cancelled.") + LineBreak + LineBreak +
                             QStringLiteral("Transaction still unterminated.") + LineBreak +
                             QStringLiteral("To cancel out the transaction, you should execute") +
                             LineBreak + QStringLiteral("an SQL 'ROLLBACK' statement."),
                         TMsgDlgType::mtInformation, mbOK);
}

void TfrmCorvanemain::FormClose()
{
    SaveSQLTabFiles();
    // The outer rectangle, as the show handler restores it. A maximized window
    // stores only that it is.
    const QRect frame = frameGeometry();
    SaveRegistrySettings(MainSettings, isMaximized(), frame.y(), frame.x(), frame.width(),
                         frame.height(), PanelTop->height(), DBGrid1->font().family(),
                         mnuColumnWidthsReuseMatch->isChecked(), pnlPicturePanel->width());
    SaveIniSettings(ProgramInfo.IniFilePath, MainSettings, LiteConnection1->Connected(),
                    LiteConnection1->Database(), pgctrlSQL->currentIndex(),
                    chkReqLive->isChecked(), edMemoConv->text());
}

void TfrmCorvanemain::mnuExitClick()
{
    // Leaves the event loop without a close event: nothing is asked or saved.
    QCoreApplication::exit(0);
}
