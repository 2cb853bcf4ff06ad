// The schema listings of the "Tables" menu and "Current Table Schema".
#include "forms/TfrmCorvanemain.h"

#include "dataview/SchemaListingsRules.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QAction>

namespace {

// No step is guarded: a failure ends the listing and reaches the standard
// error box, with whatever was already changed left as it is.
void ShowSchemaListing(TfrmCorvanemain &w, TSchemaKind kind, const QString &viewText)
{
    w.PostGridEdit();
    w.MainViewState.SchemaViewShown = true;
    w.ClearPicture();
    w.LiteQuery1->Close();
    w.LiteQuery1->SetReadOnly(true);
    w.LiteQuery1->SetSQLText(SchemaListingSQL(kind));
    w.LiteQuery1->Open(TStatementScope::OneStatement);
    w.DataSource1->SetDataSet(w.LiteQuery1);
    if (w.GridDataSet()->FieldCount() > 0)
        w.ShowFieldType(w.DBGrid1);
    // A table view stays open behind the listing, but cannot be closed from here.
    w.mnuTableClose->setEnabled(false);
    w.StatusBar1->SetPanelText(spView, viewText);
    w.StatusBar1->SetPanelText(spDatabase, w.MainViewState.StatusText);
}

} // namespace

void TfrmCorvanemain::mnuTableDefinitionsClick()
{
    ShowSchemaListing(*this, TSchemaKind::skTables, QStringLiteral("Table Defs"));
}

void TfrmCorvanemain::mnuViewDefsClick()
{
    ShowSchemaListing(*this, TSchemaKind::skViews, QStringLiteral("SQL VIEWs"));
}

void TfrmCorvanemain::mnuIndexDefsClick()
{
    ShowSchemaListing(*this, TSchemaKind::skIndexes, QStringLiteral("SQL INDEXes"));
}

void TfrmCorvanemain::mnuTableSchemaClick()
{
    const QString Name = GridDataSet() == LiteTable1 ? LiteTable1->TableName() : QString();
    if (LiteQuerySys->Active())
        LiteQuerySys->Close();
    LiteQuerySys->SetReadOnly(true);
    LiteQuerySys->SetSQLText(TableSchemaSQL());
    LiteQuerySys->Params = {UnquotedTableName(Name)};
    LiteQuerySys->Open(TStatementScope::OneStatement);
    const QString sql = LiteQuerySys->IsEmpty() ? QString() : LiteQuerySys->Field(1)->AsString();
    Dialogs().ShowMessage(TableSchemaMessage(Name, sql));
    LiteQuerySys->Close();
}

void TfrmCorvanemain::BindSchemaListingsHandlers()
{
    OnTriggered(mnuTableDefinitions, &TfrmCorvanemain::mnuTableDefinitionsClick);
    OnTriggered(mnuViewDefs, &TfrmCorvanemain::mnuViewDefsClick);
    OnTriggered(mnuIndexDefs, &TfrmCorvanemain::mnuIndexDefsClick);
    OnTriggered(mnuTableSchema, &TfrmCorvanemain::mnuTableSchemaClick);
}
