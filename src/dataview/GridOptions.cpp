// The grid items of the Options menu and the binding of the grid's events.
#include "forms/TfrmCorvanemain.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "workbench/Transactions.h"

#include <QAction>

namespace {

// A toggle item flips its own check mark and returns the new state.
bool Toggle(QAction *item)
{
    item->setChecked(!item->isChecked());
    return item->isChecked();
}

} // namespace

void TfrmCorvanemain::mnuDBGridAutoeditClick()
{
    MainSettings.DBGridAutoEdit = Toggle(mnuDBGridAutoedit);
    DBGrid1->DataSource()->AutoEdit = MainSettings.DBGridAutoEdit;
}

// The grid draws its memo cells anew once their rows are read again.
static void RereadForMemoDisplay(TfrmCorvanemain &w)
{
    // Re-reading posts a pending edit first.
    TransactionButtonsScope buttons(w);
    if (w.LiteTable1->Active())
        w.LiteTable1->Refresh();
    if (w.DBGrid1->DataSource()->DataSet() == w.LiteQuery1
        && w.DBNavigator1->VisibleButtons().testFlag(nbRefresh) && w.LiteQuery1->Active())
        w.LiteQuery1->Refresh();
}

void TfrmCorvanemain::mnuMemoDisplLeadClick()
{
    MainSettings.MemoDisplayLeading = Toggle(mnuMemoDisplLead);
    RereadForMemoDisplay(*this);
}

void TfrmCorvanemain::mnuDisplMemoDBGridMarkerClick()
{
    MainSettings.ShowMemoDBGridMarker = Toggle(mnuDisplMemoDBGridMarker);
    RereadForMemoDisplay(*this);
}

void TfrmCorvanemain::mnuTitleFontBoldClick()
{
    MainSettings.TitleFontBold = Toggle(mnuTitleFontBold);
    QFont title = DBGrid1->TitleFont();
    title.setBold(MainSettings.TitleFontBold);
    DBGrid1->SetTitleFont(title);
}

void TfrmCorvanemain::mnuColoredGridLinesClick()
{
    MainSettings.ColorGridLines = Toggle(mnuColoredGridLines);
    DBGrid1->viewport()->repaint();
}

static void SetGridFontName(TfrmCorvanemain &w, const QString &name, QAction *item)
{
    QFont font = w.DBGrid1->font();
    font.setFamily(name);
    w.DBGrid1->setFont(font);
    item->setChecked(true);
}

void TfrmCorvanemain::mnuFontTahomaClick()
{
    SetGridFontName(*this, QStringLiteral("Tahoma"), mnuFontTahoma);
}
void TfrmCorvanemain::mnuFontArialClick()
{
    SetGridFontName(*this, QStringLiteral("Arial"), mnuFontArial);
}
void TfrmCorvanemain::mnuFontCalibriClick()
{
    SetGridFontName(*this, QStringLiteral("Calibri"), mnuFontCalibri);
}
void TfrmCorvanemain::mnuFontVerdanaClick()
{
    SetGridFontName(*this, QStringLiteral("Verdana"), mnuFontVerdana);
}
void TfrmCorvanemain::mnuFontCourierNewClick()
{
    SetGridFontName(*this, QStringLiteral("Courier New"), mnuFontCourierNew);
}
void TfrmCorvanemain::mnuFontLucidaSansClick()
{
    SetGridFontName(*this, QStringLiteral("Lucida Sans"), mnuFontLucidaSans);
}

static void SetGridFontSize(TfrmCorvanemain &w, int points, QAction *item)
{
    item->setChecked(true);
    w.MainSettings.DBGridFontSize = points;
    QFont font = w.DBGrid1->font();
    font.setPointSize(w.MainSettings.DBGridFontSize);
    w.DBGrid1->setFont(font);
}

void TfrmCorvanemain::mnuFontSize08Click() { SetGridFontSize(*this, 8, mnuFontSize08); }
void TfrmCorvanemain::mnuFontSize10Click() { SetGridFontSize(*this, 10, mnuFontSize10); }
void TfrmCorvanemain::mnuFontSize12Click() { SetGridFontSize(*this, 12, mnuFontSize12); }
void TfrmCorvanemain::mnuFontSize14Click() { SetGridFontSize(*this, 14, mnuFontSize14); }

void TfrmCorvanemain::BindGridDisplayHandlers()
{
    // Painting must go on whatever a hook meets, so the hooks never throw.
    DBGrid1->OnDrawDataCell = [this](QPainter &p, const QRect &r, TField *f) {
        try {
            DBGrid1DrawDataCell(p, r, f);
        } catch (...) {
        }
    };
    DBGrid1->OnDrawColumnCell = [this](QPainter &p, const QRect &r, int c, TField *f) {
        try {
            DBGrid1DrawColumnCell(p, r, c, f);
        } catch (...) {
        }
    };
    DBGrid1->OnColEnter = [this] { Run([this] { DBGrid1ColEnter(); }); };
    DBGrid1->OnDblClick = [this] { Run([this] { DBGrid1DblClick(); }); };
    DataSource1->OnDataChange = [this](TField *f) { Run([this, f] { DataSource1DataChange(f); }); };

    const std::pair<QAction *, void (TfrmCorvanemain::*)()> toggles[] = {
        {mnuDBGridAutoedit, &TfrmCorvanemain::mnuDBGridAutoeditClick},
        {mnuMemoDisplLead, &TfrmCorvanemain::mnuMemoDisplLeadClick},
        {mnuDisplMemoDBGridMarker, &TfrmCorvanemain::mnuDisplMemoDBGridMarkerClick},
        {mnuTitleFontBold, &TfrmCorvanemain::mnuTitleFontBoldClick},
        {mnuColoredGridLines, &TfrmCorvanemain::mnuColoredGridLinesClick},
    };
    for (const auto &[item, handler] : toggles)
        OnToggleTriggered(item, handler);

    // The grid draws its own lines after the cells, over the grey frames that
    // the column-cell event draws on them; while the frames are on, the grid
    // leaves those lines to the event. Follows the check mark, which start-up
    // sets from the setting as well.
    connect(mnuColoredGridLines, &QAction::toggled, this, [this](bool on) {
        DBGrid1->setGridStyle(on ? Qt::NoPen : Qt::SolidLine);
    });

    // The font and size items sit in exclusive groups: Qt checks the chosen
    // one, and the handler checking it again changes nothing.
    OnTriggered(mnuFontTahoma, &TfrmCorvanemain::mnuFontTahomaClick);
    OnTriggered(mnuFontArial, &TfrmCorvanemain::mnuFontArialClick);
    OnTriggered(mnuFontCalibri, &TfrmCorvanemain::mnuFontCalibriClick);
    OnTriggered(mnuFontVerdana, &TfrmCorvanemain::mnuFontVerdanaClick);
    OnTriggered(mnuFontCourierNew, &TfrmCorvanemain::mnuFontCourierNewClick);
    OnTriggered(mnuFontLucidaSans, &TfrmCorvanemain::mnuFontLucidaSansClick);
    OnTriggered(mnuFontSize08, &TfrmCorvanemain::mnuFontSize08Click);
    OnTriggered(mnuFontSize10, &TfrmCorvanemain::mnuFontSize10Click);
    OnTriggered(mnuFontSize12, &TfrmCorvanemain::mnuFontSize12Click);
    OnTriggered(mnuFontSize14, &TfrmCorvanemain::mnuFontSize14Click);
}
