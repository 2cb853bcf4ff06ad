// The picture panel's Import, Export and Clear buttons.
#include "forms/TfrmCorvanemain.h"

#include "editors/BlobPicture.h"
#include "editors/PicturePanelView.h"
#include "platform/db/DataSet.h"
#include "platform/imaging/WICImage.h"
#include "platform/text/TextFile.h"

#include <QLabel>

namespace {

const QString NotBlobField = QStringLiteral("Selected Field must be of the Blob data type.");

} // namespace

bool TfrmCorvanemain::EnterPictureEditMode(TMsgDlgBtn defaultButton)
{
    TDataSet *dataSet = GridDataSet();
    if (dataSet->State() != TDataSetState::dsBrowse)
        return true;
    const QString question = QStringLiteral("Record not in Edit or Insert mode.") + LineBreak
                             + QStringLiteral("Change record into Edit mode?");
    if (Dialogs().MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbCancel,
                             defaultButton)
        != mrYes)
        return false;
    try {
        dataSet->Edit();
    } catch (const Exception &e) {
        Dialogs().MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

void TfrmCorvanemain::btnPictImportClick()
{
    if (!SelectedBlobField()) {
        Dialogs().MessageDlg(NotBlobField, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (!EnterPictureEditMode(mbYes))
        return;
    TField *field = SelectedBlobField();
    MainViewState.CurrentBlobField = field;
    const QString fileName = Dialogs().OpenFileName(odGraphic);
    if (fileName.isEmpty()) {
        ShowImportedSizes(field);
        return;
    }
    // Read here, where a name of the open database's files is refused before
    // anything opens it; the picture then decodes while the window goes on,
    // and the field takes the bytes once they prove to be one.
    Image1Picture->Import(ReadFileBytes(fileName), [this, field](const TWICImage &picture) {
        Run([&] { ImportBlobPicture(field, picture); });
    });
}

void TfrmCorvanemain::ImportBlobPicture(TField *field, const TWICImage &picture)
{
    if (picture.Empty())
        RaiseInvalidGraphic();
    // Shown before the field takes it: the data change of the new value then
    // finds its picture shown and decodes nothing again.
    Image1Picture->Assign(picture);
    try {
        LoadBlobFromFile(picture, field);
    } catch (...) {
        ShowBlobPicture();
        throw;
    }
    TakeBlobPicture(*Image1Picture, MainViewState.PictureFormatName, MainViewState.PictureWidth,
                    MainViewState.PictureHeight);
    MainViewState.PictureFormatName = ShownFormatName(MainViewState.PictureFormatName);
    lblFormat->setText(MainViewState.PictureFormatName);
    ShowImportedSizes(field);
}

void TfrmCorvanemain::ShowImportedSizes(TField *field)
{
    lSize->setText(BlobSizeText(qint32(field->BlobSize())));
    lblPictureSize->setText(PictureSizeText());
}

void TfrmCorvanemain::btnPictExportClick()
{
    TField *field = SelectedBlobField();
    if (!field) {
        Dialogs().MessageDlg(NotBlobField, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (GridDataSet()->State() == TDataSetState::dsInsert) {
        Dialogs().MessageDlg(QStringLiteral("Cannot export while in Insert mode."),
                             TMsgDlgType::mtWarning, mbOK);
        return;
    }
    MainViewState.CurrentBlobField = field;
    // The file type comes from the bytes, so the export neither decodes the
    // picture nor waits for the panel's decode; the file gets them unchanged.
    const QByteArray bytes = GraphicBytes(field->AsBytes());
    sdGraphic.filter = PictureExportFilter(Image1Picture->FormatOf(bytes));
    const QString fileName = Dialogs().SaveFileName(sdGraphic);
    if (!fileName.isEmpty())
        WriteFileAtomically(fileName, bytes);
}

void TfrmCorvanemain::btnPictClearClick()
{
    if (!SelectedBlobField()) {
        Dialogs().MessageDlg(NotBlobField, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (!EnterPictureEditMode(mbCancel))
        return;
    const QString question =
        QStringLiteral("This will permanently clear the selected Graphics field!") + LineBreak
        + QStringLiteral("Do you really want to clear the Graphics?");
    if (Dialogs().MessageDlg(question, TMsgDlgType::mtWarning, mbOK | mbCancel) != mrOk)
        return;
    SelectedBlobField()->Clear();
    ClearPicture();
    lblFormat->clear();
    lSize->setText(QStringLiteral("%1 bytes").arg(0));
    MainViewState.PictureWidth = 0;
    MainViewState.PictureHeight = 0;
    lblPictureSize->clear();
}
