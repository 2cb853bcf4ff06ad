// The picture panel beside the grid.
#include "forms/TfrmCorvanemain.h"

#include "editors/BlobPicture.h"
#include "editors/PicturePanelView.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QLabel>
#include <QPushButton>

void TfrmCorvanemain::BindPicturePanelHandlers()
{
    Image1Picture = new TPictureView(Image1);
    odGraphic.filter = QStringLiteral(
        "PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif|"
        "TIFF (*.tif)|*.tif|Windows/OS2 Bitmaps (*.bmp)|*.bmp|Icon Files (*.ico)|*.ico|"
        "All supported graphics|*.png;*.jpg;*.jpeg;*.gif;*.tif;*.bmp;*.ico");
    odGraphic.fileMustExist = true;
    sdGraphic.defaultExt = QStringLiteral("bmp");
    sdGraphic.overwritePrompt = true;
    OnClick(btnPictPanelHide, &TfrmCorvanemain::btnPictPanelHideClick);
    OnClick(btnPictImport, &TfrmCorvanemain::btnPictImportClick);
    OnClick(btnPictExport, &TfrmCorvanemain::btnPictExportClick);
    OnClick(btnPictOK, &TfrmCorvanemain::btnPictOKClick);
    OnClick(btnPictClear, &TfrmCorvanemain::btnPictClearClick);
    OnClick(btnPictCancel, &TfrmCorvanemain::btnPictCancelClick);
}

void TfrmCorvanemain::btnPictPanelHideClick()
{
    pnlPicturePanel->hide();
    Splitter4->hide();
    MainSettings.PictPanelDisplay = false;
}

void TfrmCorvanemain::ClearPicture()
{
    if (Image1Picture)
        Image1Picture->Clear();
}

QString TfrmCorvanemain::PictureSizeText() const
{
    return QString::number(MainViewState.PictureWidth) + QLatin1Char('x')
           + QString::number(MainViewState.PictureHeight);
}

TField *TfrmCorvanemain::SelectedBlobField() const
{
    TField *field = DBGrid1->SelectedField();
    return field && field->DataType() == TFieldType::ftBlob ? field : nullptr;
}

void TfrmCorvanemain::ShowBlobPicture()
{
    TDataSet *dataSet = GridDataSet();
    if (!dataSet || !dataSet->Active() || dataSet->RecordCount() == 0)
        return;
    lblPictureSize->clear();
    TField *field = SelectedBlobField();
    if (!field) {
        ClearPicture();
        lSize->clear();
        return;
    }
    MainViewState.CurrentBlobField = field;
    MainViewState.PictureFormatName.clear();
    // A value that is no picture simply shows as none.
    try {
        LoadBlobPicture(field, *Image1Picture, MainViewState.PictureFormatName,
                        MainViewState.PictureWidth, MainViewState.PictureHeight);
    } catch (...) {
    }
    MainViewState.PictureFormatName = ShownFormatName(MainViewState.PictureFormatName);
    const QString format = MainViewState.PictureFormatName.trimmed();
    if (!format.isEmpty()) {
        lblFormat->setText(format);
        lblPictureSize->setText(PictureSizeText());
        StatusBar1->SetPanelText(spFieldType, QStringLiteral("ftBlob [Graphic]"));
    } else {
        ClearPicture();
        lblFormat->setText(QStringLiteral("No picture detected."));
        StatusBar1->SetPanelText(spFieldType, QStringLiteral("ftBlob"));
    }
    lSize->setText(BlobSizeText(qint32(field->BlobSize())));
}

void TfrmCorvanemain::btnPictOKClick()
{
    TDataSet *dataSet = GridDataSet();
    if (dataSet && dataSet->State() != TDataSetState::dsBrowse)
        dataSet->Post();
}

void TfrmCorvanemain::btnPictCancelClick()
{
    TDataSet *dataSet = GridDataSet();
    if (dataSet && dataSet->State() != TDataSetState::dsBrowse)
        dataSet->Cancel();
}
