// The data grid's display and the grid items of the Options menu.
#include "forms/TfrmCorvanemain.h"

void TfrmCorvanemain::ShowFieldType(TDBGrid *) {}
void TfrmCorvanemain::DBGrid1DrawDataCell(QPainter &, const QRect &, TField *) {}
void TfrmCorvanemain::DBGrid1DrawColumnCell(QPainter &, const QRect &, int, TField *) {}
void TfrmCorvanemain::DBGrid1ColEnter() {}
void TfrmCorvanemain::DBGrid1DblClick() {}
void TfrmCorvanemain::DataSource1DataChange(TField *) {}
void TfrmCorvanemain::mnuDBGridAutoeditClick() {}
void TfrmCorvanemain::mnuMemoDisplLeadClick() {}
void TfrmCorvanemain::mnuDisplMemoDBGridMarkerClick() {}
void TfrmCorvanemain::mnuTitleFontBoldClick() {}
void TfrmCorvanemain::mnuColoredGridLinesClick() {}
void TfrmCorvanemain::mnuFontTahomaClick() {}
void TfrmCorvanemain::mnuFontArialClick() {}
void TfrmCorvanemain::mnuFontCalibriClick() {}
void TfrmCorvanemain::mnuFontVerdanaClick() {}
void TfrmCorvanemain::mnuFontCourierNewClick() {}
void TfrmCorvanemain::mnuFontLucidaSansClick() {}
void TfrmCorvanemain::mnuFontSize08Click() {}
void TfrmCorvanemain::mnuFontSize10Click() {}
void TfrmCorvanemain::mnuFontSize12Click() {}
void TfrmCorvanemain::mnuFontSize14Click() {}
void TfrmCorvanemain::BindGridDisplayHandlers() {}
