// The table view and the table drop.
#include "forms/TfrmCorvanemain.h"

#include "dataview/TableViewCursor.h"
#include "dataview/TableViewRules.h"
#include "platform/core/Exception.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"
#include "workbench/Transactions.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

// Name is stored and later read back as given, by the drop statement and the status bar, so
// callers pass it already quoted for SQL, as lbTablesDblClick does.
void TfrmCorvanemain::OpenTableInGrid(const QString &Name)
{
    // Posting happens while the shown dataset is still open; a failed post throws and leaves the
    // current view untouched.
    PostGridEdit();
    TableViewWaitCursor cursor;
    if (TDataSet *shown = GridDataSet(); shown && shown->Active())
        shown->Close();
    // With both datasets closed, only the table can feed the grid.
    LiteQuery1->Close();
    LiteTable1->Close();
    LiteTable1->SetTableName(Name);
    LiteTable1->FetchAll = true;
    try {
        LiteTable1->Open();
    } catch (const Exception &e) {
        // The wait cursor is reset before the box appears; on this return the grid keeps its
        // source, but that dataset is now closed.
        cursor.Restore();
        Dialogs().MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The grid is bound only after a successful open, so it never points at a table that failed to
    // open.
    DataSource1->SetDataSet(LiteTable1);
    LiteTable1->First();
    DBNavigator1->SetDataSource(DataSource1);
    StatusBar1->SetPanelText(spView, QStringLiteral("Table View"));
    StatusBar1->SetPanelText(spQueryTime, QString());
    StatusBar1->SetPanelText(spFieldType, QString());
    // After the binding, so the saved widths meet the table's columns.
    ApplySavedColumnWidths();
    ShowNavigatorRefresh();
    mnuTableClose->setEnabled(true);
    btnTableDelete->setEnabled(true);
    lblTableDelete->setEnabled(true);
    // This clears the flag that ShowSchemaListing sets when a listing replaces the view.
    MainViewState.SchemaViewShown = false;
    if (LiteTable1->FieldCount() > 0)
        ShowFieldType(DBGrid1);
    // A status text of main and the name People give "main [ People ]".
    StatusBar1->SetPanelText(spDatabase,
                             MainViewState.StatusText + QStringLiteral(" [ ") + Name
                                 + QStringLiteral(" ]"));
}

// This runs on every close of LiteTable1, including those in OpenTableInGrid, the drop and
// mnuTableCloseClick, so the schema, close and drop controls stay off until the next successful
// open.
void TfrmCorvanemain::LiteTable1AfterClose()
{
    mnuTableSchema->setEnabled(false);
    mnuTableClose->setEnabled(false);
    btnTableDelete->setEnabled(false);
    lblTableDelete->setEnabled(false);
    lblRecord->clear();
}

void TfrmCorvanemain::LiteTable1AfterPost() { ShowNavigatorRefresh(); }

// Reached through BeforeInsert, so the rows are read again from the database before each new
// record starts.
void TfrmCorvanemain::LiteTable1BeforeInsert()
{
    try {
        LiteTable1->Refresh();
    } catch (const Exception &e) {
        // The insertion goes on without the fresh rows.
        Dialogs().MessageDlg(QStringLiteral("Could not refresh.") + LineBreak + e.Message(),
                             TMsgDlgType::mtError, mbOK);
    }
}

// No is the default answer, so Enter alone keeps the table.
void TfrmCorvanemain::btnTableDeleteClick()
{
    TransactionButtonsScope buttons(*this);
    // The question and the statement both name the table of the table view,
    // whatever the tables list has selected since it opened.
    const QString tableName = LiteTable1->TableName();
    if (Dialogs().MessageDlg(TableDropQuestion(ListedTableName(tableName)),
                             TMsgDlgType::mtWarning, mbYes | mbNo, mbNo)
        != mrYes)
        return;
    // Both datasets are closed first, so neither is left showing the table about to be dropped.
    LiteQuery1->Close();
    LiteTable1->Close();
    // One line, not split: a line break inside a quoted name stays as it is.
    LiteQuery1->SQL() = QStringList{QStringLiteral("DROP TABLE ") + tableName};
    try {
        LiteQuery1->ExecSQL(TStatementScope::OneStatement);
        // The lists are refreshed only after a successful drop; on failure the message appears and
        // the table stays closed.
        RefreshTablesList();
        RefreshFieldsList();
    } catch (const Exception &e) {
        Dialogs().ShowMessage(e.Message());
    }
}

// When no table is open, only the database panel is reset.
void TfrmCorvanemain::mnuTableCloseClick()
{
    if (LiteTable1->Active()) {
        // A failed post throws before the close, so the table stays open with its edit.
        PostGridEdit();
        LiteTable1->Close();
        StatusBar1->SetPanelText(spView, QString());
        StatusBar1->SetPanelText(spFieldType, QString());
        mnuTableClose->setEnabled(false);
    }
    // The panel loses the " [ name ]" suffix that OpenTableInGrid added.
    StatusBar1->SetPanelText(spDatabase, MainViewState.StatusText);
}

// Runs each time the Tables menu is about to show. The schema entry is turned off when another
// dataset feeds the grid and on when an open table does; a closed LiteTable1 still bound to the
// grid leaves it as it is.
void TfrmCorvanemain::mnuTablesClick()
{
    if (GridDataSet() != LiteTable1)
        mnuTableSchema->setEnabled(false);
    else if (LiteTable1->Active())
        mnuTableSchema->setEnabled(true);
}

void TfrmCorvanemain::BindTableViewHandlers()
{
    // Events fired before this binding run none of these handlers.
    LiteTable1->AfterClose = [this](TDataSet *) { LiteTable1AfterClose(); };
    LiteTable1->AfterPost = [this](TDataSet *) { LiteTable1AfterPost(); };
    LiteTable1->BeforeInsert = [this](TDataSet *) { LiteTable1BeforeInsert(); };
    OnClick(btnTableDelete, &TfrmCorvanemain::btnTableDeleteClick);
    OnTriggered(mnuTableClose, &TfrmCorvanemain::mnuTableCloseClick);
    connect(mnuTables, &QMenu::aboutToShow, this, [this] { Run([this] { mnuTablesClick(); }); });
}
