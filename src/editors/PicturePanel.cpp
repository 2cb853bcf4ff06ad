// The picture panel beside the grid.
#include "forms/TfrmCorvanemain.h"

#include "editors/BlobPicture.h"
#include "editors/PicturePanelView.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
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
    connect(Image1Picture, &TPictureView::loadEnded, this,
            [this] { Run([this] { ShowBlobPictureTexts(); }); });
    // A picture still decoding for a dataset that closed is of nothing shown.
    // An import decodes for the record it was asked on, in edit mode: a move,
    // a post or cancel, another state or another dataset gives it up before
    // it writes to a field of anything else.
    const auto abandonWhenLeft = [this] {
        if (!GridDataSet() || !GridDataSet()->Active())
            Image1Picture->Abandon();
        else
            Image1Picture->AbandonImport();
    };
    connect(DataSource1, &TDataSource::stateChanged, this, abandonWhenLeft);
    connect(DataSource1, &TDataSource::dataSetChanged, this, abandonWhenLeft);
    connect(DataSource1, &TDataSource::dataChanged, this, abandonWhenLeft);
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
    // A big value is copied out of the rows once: its size is its BlobSize.
    QByteArray bytes;
    // A value that is no picture simply shows as none.
    bool ended = true;
    try {
        bytes = field->AsBytes();
        ended = StartBlobPicture(bytes, *Image1Picture);
    } catch (...) {
        ClearPicture();
    }
    lSize->setText(BlobSizeText(qint32(bytes.size())));
    if (ended) {
        ShowBlobPictureTexts();
        return;
    }
    // The picture decodes while the window goes on; its texts follow then.
    lblFormat->clear();
    StatusBar1->SetPanelText(spFieldType, QStringLiteral("ftBlob"));
}

void TfrmCorvanemain::ShowBlobPictureTexts()
{
    TakeBlobPicture(*Image1Picture, MainViewState.PictureFormatName, MainViewState.PictureWidth,
                    MainViewState.PictureHeight);
    MainViewState.PictureFormatName = ShownFormatName(MainViewState.PictureFormatName);
    const QString format = MainViewState.PictureFormatName.trimmed();
    // A column moved to while the picture decoded shows its own type there.
    const bool typeShown = DBGrid1->SelectedField() == MainViewState.CurrentBlobField;
    if (!format.isEmpty()) {
        lblFormat->setText(format);
        lblPictureSize->setText(PictureSizeText());
        if (typeShown)
            StatusBar1->SetPanelText(spFieldType, QStringLiteral("ftBlob [Graphic]"));
    } else {
        // The view shows none already: a load that failed keeps no picture.
        lblFormat->setText(QStringLiteral("No picture detected."));
        if (typeShown)
            StatusBar1->SetPanelText(spFieldType, QStringLiteral("ftBlob"));
    }
}

void TfrmCorvanemain::AbandonBlobPicture()
{
    Image1Picture->Abandon();
    ShowBlobPictureTexts();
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
