// The Database menu's select, create, close, compact and params commands.
#include "forms/TfrmCorvanemain.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/text/TextOps.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/ui/StatusBar.h"
#include "shell/DatabaseCommandsRules.h"
#include "shell/StartupRules.h"
#include "shell/StatusBarLayout.h"
#include "workbench/Transactions.h"

#include <QAction>
#include <QDir>
#include <QListWidget>

#include <optional>

namespace {

// Opens the connection; a failure is reported as at start and ends the command.
bool OpenOrReport(TLiteConnection &connection)
{
    // Shared by Select and Create; on failure the caller returns before it refreshes the tables
    // and status panels.
    try {
        connection.Open();
    } catch (const Exception &e) {
        Dialogs().MessageDlg(QStringLiteral("Database Error:") + LineBreak + e.Message(),
                             TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

void ShowDatabaseInStatusBar(TfrmCorvanemain &w)
{
    // The text is stored in MainViewState as well as being shown in the database panel.
    w.MainViewState.StatusText = QStringLiteral(" Database: ")
        + RelativeDatabasePath(w.ProgramInfo.ProgramFolder, w.LiteConnection1->Database());
    w.StatusBar1->SetPanelText(spDatabase, w.MainViewState.StatusText);
}

} // namespace

void TfrmCorvanemain::mnuDatabaseSelectClick()
{
    TransactionButtonsScope buttons(*this);
    ClearPicture();
    // A dialog given no initial folder starts in the current directory, which
    // is what a database named without a folder needs.
    OpenDialog1.initialDir = ExpandedFolder(MainSettings.DefaultFolder, QDir::currentPath());
    // A known database file overrides the default folder, so the dialog opens beside that file.
    if (!IsBlank(MainSettings.DatabaseFile))
        OpenDialog1.initialDir = DatabaseFolderPart(MainSettings.DatabaseFile);
    OpenDialog1.title = QStringLiteral("Open SQLite Database");
    const QString chosen = Dialogs().OpenFileName(OpenDialog1);
    // An empty choice leaves the connection and every panel as they were.
    if (chosen.isEmpty())
        return;

    // Exact text: another spelling of the same file counts as another file.
    if (chosen != LiteConnection1->Database()) {
        // The grid edit is posted while the old database is still open, before its connection
        // closes.
        PostGridEdit();
        LiteConnection1->Close();
        LiteConnection1->SetDatabase(chosen);
        if (!OpenOrReport(*LiteConnection1))
            return;
    } else {
        LiteConnection1->Open();   // reopens after Close Database; no-op while open
    }

    // The view, query time and field type panels are cleared because they described the previous
    // database's data.
    chkTableSourceClick();
    StatusBar1->SetPanelText(spView, QString());
    StatusBar1->SetPanelText(spQueryTime, QString());
    StatusBar1->SetPanelText(spFieldType, QString());
    ShowDatabaseInStatusBar(*this);
}

void TfrmCorvanemain::mnuDatabaseCreateClick()
{
    TransactionButtonsScope buttons(*this);
    dlgCreateDatabase.initialDir = ExpandedFolder(MainSettings.DefaultFolder, QDir::currentPath());
    const QString chosen = Dialogs().SaveFileName(dlgCreateDatabase);
    if (IsBlank(chosen))
        return;

    PostGridEdit();
    // Unlike Select, this closes only when connected.
    if (LiteConnection1->Connected())
        LiteConnection1->Close();
    // An existing file (the dialog asked before) is opened as it is, not emptied.
    LiteConnection1->SetDatabase(chosen);
    if (!OpenOrReport(*LiteConnection1))
        return;

    Dialogs().MessageDlg(QStringLiteral("Database:") + LineBreak + u'['
                             + LiteConnection1->Database() + u']' + LineBreak
                             + QStringLiteral("has been created."),
                         TMsgDlgType::mtInformation, mbOK);
    // Unlike Select, the query time panel is left as it was.
    chkTableSourceClick();
    StatusBar1->SetPanelText(spView, QString());
    StatusBar1->SetPanelText(spFieldType, QString());
    ShowDatabaseInStatusBar(*this);
}

void TfrmCorvanemain::mnuDatabaseCloseClick()
{
    TransactionButtonsScope buttons(*this);
    PostGridEdit();
    ClearPicture();
    // No question, also not inside a transaction: the engine drops it on close.
    if (LiteConnection1->Connected())
        LiteConnection1->Close();
    // Both lists and every status panel are emptied, so nothing still refers to the closed
    // database.
    lbFields->clear();
    lbTables->clear();
    for (const int panel : {spDatabase, spView, spQueryTime, spFieldType, spStringFormat})
        StatusBar1->SetPanelText(panel, QString());
}

void TfrmCorvanemain::mnuDatabaseCompactClick()
{
    TransactionButtonsScope buttons(*this);
    // The edit is posted only when the grid shows LiteQuery1, because that query is closed and
    // reused for VACUUM below.
    if (GridDataSet() == LiteQuery1)
        PostGridEdit();
    if (LiteQuery1->Active())
        LiteQuery1->Close();
    LiteQuery1->SetSQLText(QStringLiteral("VACUUM;"));

    // Without a connection the query refuses with "Database not connected.",
    // shown like any engine failure.
    std::optional<QString> failure;
    {
        // The wait cursor covers only the statement; the message is saved and shown after the
        // scope ends, so neither dialog appears under the wait cursor.
        ScreenCursorScope wait(TCursor::crSQLWait);
        try {
            LiteQuery1->ExecSQL();
        } catch (const Exception &e) {
            failure = e.Message();
        }
    }
    if (failure)
        Dialogs().MessageDlg(QStringLiteral("SQL error:") + LineBreak + *failure,
                             TMsgDlgType::mtError, mbOK);
    else
        Dialogs().MessageDlg(QStringLiteral("Database compacting successful."),
                             TMsgDlgType::mtInformation, mbOK);
}

void TfrmCorvanemain::mnuDataBaseParamsClick()
{
    // Gathers the values from the view state and the connection's options; DatabaseParamsText
    // turns them into the shown text.
    DatabaseParams params;
    params.journalModeDisplayName = MainViewState.JournalModeDisplayName;
    params.unicode = LiteConnection1->Options.UseUnicode;
    // Only lmExclusive counts as exclusive; any other locking mode is reported as not exclusive.
    params.exclusiveLocking =
        LiteConnection1->Options.LockingMode == TLiteLockingMode::lmExclusive;
    params.createMissing = LiteConnection1->Options.ForceCreateDatabase;
    params.connected = LiteConnection1->Connected();
    params.relativeDatabasePath =
        RelativeDatabasePath(ProgramInfo.ProgramFolder, LiteConnection1->Database());
    Dialogs().ShowMessage(DatabaseParamsText(params));
}

void TfrmCorvanemain::BindDatabaseCommandHandlers()
{
    OnTriggered(mnuDatabaseSelect, &TfrmCorvanemain::mnuDatabaseSelectClick);
    OnTriggered(mnuDatabaseClose, &TfrmCorvanemain::mnuDatabaseCloseClick);
    OnTriggered(mnuDatabaseCompact, &TfrmCorvanemain::mnuDatabaseCompactClick);
    OnTriggered(mnuDatabaseCreate, &TfrmCorvanemain::mnuDatabaseCreateClick);
    OnTriggered(mnuDataBaseParams, &TfrmCorvanemain::mnuDataBaseParamsClick);
    // mnuUnicode is bound through OnToggleTriggered, unlike the plain commands above it.
    OnToggleTriggered(mnuUnicode, &TfrmCorvanemain::mnuUnicodeClick);
}
