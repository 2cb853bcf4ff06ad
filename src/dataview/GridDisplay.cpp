// The data grid's display: memo previews, grey frames, the field-type panel,
// the record counter and the double-click.
#include "forms/TfrmCorvanemain.h"

#include "dataview/CtrlKey.h"
#include "dataview/GridDisplayRules.h"
#include "dataview/GridDisplaySchema.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/text/TextOps.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QLabel>
#include <QPainter>

namespace {

bool IsSqlField(const TField *field)
{
    return AsciiLowerCase(field->FieldName()) == QLatin1String("sql");
}

bool IsMemoType(TFieldType type)
{
    return type == TFieldType::ftMemo || type == TFieldType::ftWideMemo;
}

// The leading text of a memo cell, read where the value is held: a memo of
// megabytes is not copied at every paint for the characters the cell shows.
QString MemoPreview(const TField &field, const MainSettings &settings)
{
    const RowStore::Cell cell = field.ValueCell();
    const bool inPlace = cell.kind == RowStore::Kind::Text || cell.kind == RowStore::Kind::Blob;
    if (!inPlace && cell.kind != RowStore::Kind::Null) // a number: its text is short
        return MemoPreviewText(field.AsString(), settings.MemoDBGridCharsDisplay,
                               settings.ShowMemoDBGridMarker, settings.MemoDBGridMarker);
    return MemoPreviewText(QByteArrayView(cell.data, cell.size), settings.MemoDBGridCharsDisplay,
                           settings.ShowMemoDBGridMarker, settings.MemoDBGridMarker);
}

// The outline one pixel outside the cell on every side, as a canvas
// rectangle from (Left - 1, Top - 1) to (Right + 1, Bottom + 1).
QRect OutlineAround(const QRect &cell) { return cell.adjusted(-1, -1, 0, 0); }

} // namespace

void TfrmCorvanemain::ShowFieldType(TDBGrid *Grid)
{
    TDataSource *source = Grid->DataSource();
    if (!source || !source->DataSet() || !source->DataSet()->Active())
        return;
    if (TField *field = Grid->SelectedField())
        StatusBar1->SetPanelText(spFieldType, FieldTypeName(field->DataType()));
}

void TfrmCorvanemain::DBGrid1DrawDataCell(QPainter &canvas, const QRect &rect, TField *field)
{
    if (!field || IsSqlField(field) || !MainSettings.MemoDisplayLeading
        || !IsMemoType(field->DataType()))
        return;
    const QString text = MemoPreview(*field, MainSettings);
    // The canvas's pen and brush: the brush is the cell's background.
    canvas.drawRect(OutlineAround(rect));
    // A painter writes text with its pen; the cell's font colour follows its
    // background, as the grid's own text does.
    const QPalette &palette = DBGrid1->palette();
    const bool selected = canvas.brush().color() == palette.color(QPalette::Highlight);
    const QPen framePen = canvas.pen();
    canvas.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    canvas.drawText(rect.adjusted(3, 2, -1, 0), Qt::AlignLeft | Qt::AlignTop, text);
    canvas.setPen(framePen);
}

void TfrmCorvanemain::DBGrid1DrawColumnCell(QPainter &canvas, const QRect &rect, int, TField *)
{
    if (!MainSettings.ColorGridLines)
        return;
    // The pen keeps the grey for the cells after this one.
    QPen pen = canvas.pen();
    pen.setColor(MainViewState.GridLineColor);
    canvas.setPen(pen);
    const QBrush cell = canvas.brush();
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(OutlineAround(rect));
    canvas.setBrush(QBrush(cell.color(), Qt::SolidPattern));
}

void TfrmCorvanemain::DBGrid1ColEnter() { ShowFieldType(DBGrid1); }

void TfrmCorvanemain::DataSource1DataChange(TField *)
{
    TDataSet *dataSet = DataSource1->DataSet();
    if (!dataSet) {
        lblRecord->clear();
        return;
    }
    lblRecord->setText(QString::number(dataSet->RecNo()) + QLatin1Char('/')
                       + QString::number(dataSet->RecordCount()));
    if (dataSet->RecordCount() == 0) {
        pnlPictureImportExport->setEnabled(false);
        return;
    }
    pnlPictureImportExport->setEnabled(true);
    ShowBlobPicture();
}

void TfrmCorvanemain::DBGrid1DblClick()
{
    TDataSource *source = DBGrid1->DataSource();
    if (!source || !source->DataSet() || source->DataSet()->IsEmpty())
        return;
    TField *field = DBGrid1->SelectedField();
    if (!field)
        return;
    if (MainViewState.SchemaViewShown && IsSqlField(field)) {
        // The schema window is a convenience: a failure leaves it unshown, quietly.
        try {
            ShowTableSchemaText(SchemaWindowText(field->AsString()));
        } catch (...) {
        }
        return;
    }
    switch (field->DataType()) {
    case TFieldType::ftBlob:
        if (IsCtrlKeyDown())
            ShowBlobEditor();
        else if (pnlPicturePanel->isHidden()) {
            MainSettings.PictPanelDisplay = true;
            pnlPicturePanel->show();
            Splitter4->show();
        }
        break;
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
        ShowMemoEditor();
        break;
    default:
        break;
    }
}
