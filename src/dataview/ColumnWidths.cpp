// The "Columns" menu: saving the grid's column widths, putting them back on
// new results, and typing widths in the column-width window.
#include "forms/TfrmCorvanemain.h"

#include "dataview/ColumnWidthRules.h"
#include "forms/TfrmColumnWidths.h"
#include "platform/clientdataset/ClientDataSet.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"

#include <QAction>

namespace {

// Widths in column order, so index c is the grid's column c, which is what ReusedColumnWidths and
// StoredColumnWidths expect.
QList<int> GridColumnWidths(const TDBGrid &grid)
{
    QList<int> widths;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        widths.append(grid.ColumnWidth(c));
    return widths;
}

// True only when there is a data source, it has a dataset, and that dataset is active; the save
// and width-window items check this first.
bool GridDataSetOpen(const TDBGrid &grid)
{
    const TDataSource *source = grid.DataSource();
    return source && source->DataSet() && source->DataSet()->Active();
}

} // namespace

void TfrmCorvanemain::ApplySavedColumnWidths()
{
    const QList<int> widths = GridColumnWidths(*DBGrid1);
    const QList<int> reused = ReusedColumnWidths(
        mnuColumnWidthsReuseMatch->isChecked(), mnuColumnWidthsReuseAny->isChecked(), widths,
        MainSettings.SavedColCount, MainSettings.SavedColWidths);
    // reused is the same size as widths, so both use index c; only widths that changed are set.
    for (int c = 0; c < reused.size(); ++c)
        if (reused[c] != widths[c])
            DBGrid1->SetColumnWidth(c, reused[c]);
}

void TfrmCorvanemain::mnuColumnWidthsSaveClick()
{
    if (!GridDataSetOpen(*DBGrid1)) {
        MessageDlgTimed(QStringLiteral("No displayed collumn widths to save."),
                        TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    // Started from the current slots, so columns past this grid's count keep their saved widths.
    const StoredWidths stored =
        StoredColumnWidths(GridColumnWidths(*DBGrid1), MainSettings.SavedColWidths);
    MainSettings.SavedColWidths = stored.SavedColWidths;
    MainSettings.SavedColCount = stored.SavedColCount;
}

// Qt has flipped the item's check mark already; the two items exclude each other.
void TfrmCorvanemain::mnuColumnWidthsReuseMatchClick()
{
    // Unchecking leaves the other item as it is; ApplySavedColumnWidths then changes nothing when
    // neither item is checked or the column count does not match.
    if (mnuColumnWidthsReuseMatch->isChecked())
        mnuColumnWidthsReuseAny->setChecked(false);
    ApplySavedColumnWidths();
}

void TfrmCorvanemain::mnuColumnWidthsReuseAnyClick()
{
    if (mnuColumnWidthsReuseAny->isChecked())
        mnuColumnWidthsReuseMatch->setChecked(false);
    ApplySavedColumnWidths();
}

void TfrmCorvanemain::mnuColumnsAdjustNumClick()
{
    if (!GridDataSetOpen(*DBGrid1)) {
        MessageDlgTimed(QStringLiteral("DataGrid is empty."), TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    // Emptied first, so the window lists only this grid's columns.
    cdsColumnReSize->EmptyDataSet();
    QList<GridColumn> columns;
    for (int c = 0; c < DBGrid1->ColumnCount(); ++c)
        columns.append({DBGrid1->ColumnFieldName(c), DBGrid1->ColumnWidth(c)});
    TField *name = cdsColumnReSize->FieldByName(QStringLiteral("Column"));
    TField *width = cdsColumnReSize->FieldByName(QStringLiteral("Width"));
    // Records are appended in column order; the write-back loop below relies on record n belonging
    // to grid column n.
    for (const ColumnWidthRow &row : ColumnWidthRows(columns, frameGeometry().width())) {
        cdsColumnReSize->Append();
        name->SetAsString(row.Column);
        width->SetAsInteger(row.Width);
        cdsColumnReSize->Post();
    }
    // Opens the window at the first column; on any result other than mrOk the grid keeps its
    // widths.
    cdsColumnReSize->First();
    if (frmColumnWidths->ShowModal() != mrOk)
        return;
    // Moving to the first record posts a width still being typed.
    cdsColumnReSize->First();
    // Walks the records from the first, giving grid column c the width of record c.
    for (int c = 0; !cdsColumnReSize->Eof(); ++c) {
        DBGrid1->SetColumnWidth(c, width->AsInteger());
        cdsColumnReSize->Next();
    }
}

void TfrmCorvanemain::CreateColumnWidthsWindow()
{
    // Built on cdsColumnReSize, the same dataset that mnuColumnsAdjustNumClick fills and reads
    // back.
    frmColumnWidths = new TfrmColumnWidths(cdsColumnReSize, this);
}

void TfrmCorvanemain::BindColumnWidthsHandlers()
{
    OnTriggered(mnuColumnWidthsSave, &TfrmCorvanemain::mnuColumnWidthsSaveClick);
    OnTriggered(mnuColumnWidthsReuseMatch, &TfrmCorvanemain::mnuColumnWidthsReuseMatchClick);
    OnTriggered(mnuColumnWidthsReuseAny, &TfrmCorvanemain::mnuColumnWidthsReuseAnyClick);
    OnTriggered(mnuColumnsAdjustNum, &TfrmCorvanemain::mnuColumnsAdjustNumClick);
}
