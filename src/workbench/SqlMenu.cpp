// The "SQL" menu: SQL statement files and "SQL Disconnect".
#include "forms/TfrmCorvanemain.h"

#include "platform/core/OpenDatabaseFiles.h"
#include "platform/db/LiteQuery.h"
#include "platform/text/TextOps.h"
#include "platform/ui/Memo.h"
#include "workbench/SnippetMenu.h"
#include "workbench/SqlStatementFiles.h"
#include "workbench/SqlTabFiles.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <exception>

void TfrmCorvanemain::mnuSQLClick()
{
    // Never disabled here: the query's after-close event does that.
    if (LiteQuery1->Active())
        mnuSQLdisconnect->setEnabled(true);
    const bool sqlTab = IsSQLStatementTab(pgctrlSQL->currentIndex());
    mnuSQLload->setEnabled(sqlTab);
    mnuSQLsave->setEnabled(sqlTab);
}

void TfrmCorvanemain::mnuSQLloadClick()
{
    const QString path = Dialogs().OpenFileName(dlgSqlOpen);
    if (path.isEmpty())
        return;
    try {
        // Read first, so a failure leaves the tab as it was.
        const QString text = ReadSQLTabFile(path);
        ActiveSQLMemo()->SetText(text);
    } catch (const EOpenDatabaseFile &) {
        throw; // not a file of the user's: the standard error box says why
    } catch (const std::exception &) {
        // Loading is silent about a missing, locked or unreadable file.
    }
}

void TfrmCorvanemain::mnuSQLsaveClick()
{
    const QString text = ActiveSQLMemo()->Text();
    if (IsBlank(text)) {
        Dialogs().MessageDlg(QStringLiteral("SQL tab empty. Nothing to save."),
                             TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Made even when the user then cancels the dialog.
    const QString &dataFolder = ProgramInfo.DataFolder;
    const SQLStatementFolderChoice choice = PrepareSQLStatementFolder(dataFolder);
    if (choice.createFailed)
        Dialogs().MessageDlg(CouldNotCreateDirectoryText(SQLStatementFolder(dataFolder)),
                             TMsgDlgType::mtWarning, mbOK);
    dlgSqlSave.fileName = SQLStatementFileName;
    dlgSqlSave.initialDir = choice.folder;
    const QString path = Dialogs().SaveFileName(dlgSqlSave);
    if (path.isEmpty())
        return;
    // A failed write reaches the standard error box.
    WriteSQLTabFile(path, text);
}

void TfrmCorvanemain::mnuSQLdisconnectClick()
{
    if (GridDataSet() == LiteQuery1)
        PostGridEdit();
    try {
        LiteQuery1->Close();
    } catch (const std::exception &) {
        // "SQL Disconnect" stays silent.
    }
}

void TfrmCorvanemain::BindSqlMenuHandlers()
{
    connect(mnuSQL, &QMenu::aboutToShow, this, [this] { Run([this] { mnuSQLClick(); }); });
    OnTriggered(mnuSQLload, &TfrmCorvanemain::mnuSQLloadClick);
    OnTriggered(mnuSQLsave, &TfrmCorvanemain::mnuSQLsaveClick);
    OnTriggered(mnuSQLdisconnect, &TfrmCorvanemain::mnuSQLdisconnectClick);

    auto *before = mnuPopSQL->findChild<QAction *>(QStringLiteral("popmnuSep09"));
    AddSnippetEntries(*mnuPopSQL, before, [this](const QString &text) {
        Run([this, text] { InsertSQLText(text); });
    });
}
