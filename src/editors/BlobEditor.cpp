// The BLOB editor's handlers: import, export and clear of the selected BLOB
// field, and the post or cancel of the record's edit.
#include "forms/TfrmBlob.h"

#include "platform/core/Exception.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/Memo.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

QString SizeText(qint64 bytes) { return QStringLiteral("%1 bytes").arg(bytes); }

bool Editing(const TDataSet &dataSet)
{
    return dataSet.State() == TDataSetState::dsEdit
           || dataSet.State() == TDataSetState::dsInsert;
}

} // namespace

void TfrmBlob::BindHandlers()
{
    auto bind = [this](QAbstractButton *button, void (TfrmBlob::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(btLoad, &TfrmBlob::btLoadClick);
    bind(btSave, &TfrmBlob::btSaveClick);
    bind(btClear, &TfrmBlob::btClearClick);
    bind(btOk, &TfrmBlob::btOkClick);
    bind(btCancel, &TfrmBlob::btCancelClick);
    bind(btnCopyFileName, &TfrmBlob::btnCopyFileNameClick);
}

void TfrmBlob::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

// Every way of closing passes here: OK, Cancel, Esc and the close box.
void TfrmBlob::done(int result)
{
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}

// The close box.
void TfrmBlob::reject() { done(mrCancel); }

void TfrmBlob::keyPressEvent(QKeyEvent *event)
{
    // Esc answers as the Cancel button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

TField *TfrmBlob::SelectedField() const
{
    TField *field = CurrentGrid ? CurrentGrid->SelectedField() : nullptr;
    if (!field)
        throw EDatabaseError(QStringLiteral("No field selected"));
    return field;
}

bool TfrmBlob::TableWritable() const { return CurrentTable && CurrentTable->CanModify(); }

void TfrmBlob::FormShow()
{
    CurrentTable = CurrentGrid && CurrentGrid->DataSource()
                       ? CurrentGrid->DataSource()->DataSet() : nullptr;
    // A refused edit is reported, but the window still shows this field, not
    // what the last showing left.
    if (TableWritable())
        Guarded([this] { CurrentTable->Edit(); });
    TField *field = SelectedField();
    lSize->setText(SizeText(field->BlobSize()));
    setWindowTitle(QStringLiteral("Blob Field :: [ %1 ]").arg(field->FieldName()));
    btCancel->setFocus();
    lblFileImported->clear();
    btnCopyFileName->hide();
    QPalette colours = Memo1->palette();
    colours.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xA9));
    Memo1->setPalette(colours);
}

void TfrmBlob::FormClose()
{
    // A pending insert stays in the grid; only an edit is dropped.
    if (CurrentTable && CurrentTable->State() == TDataSetState::dsEdit)
        CurrentTable->Cancel();
}

void TfrmBlob::btLoadClick()
{
    const QString path = Dialogs().OpenFileName(odBlob);
    if (path.isEmpty())
        return;
    // Read whole before the field is touched: a failed read leaves its value.
    const QByteArray bytes = ReadFileBytes(path);
    SelectedField()->SetAsBytes(bytes);
    lSize->setText(SizeText(bytes.size()));
    lblFileImported->setText(QFileInfo(path).fileName());
    Clipboard().WriteText(lblFileImported->text());
    btnCopyFileName->show();
}

void TfrmBlob::btSaveClick()
{
    const QString path = Dialogs().SaveFileName(sdBlob);
    if (path.isEmpty())
        return;
    WriteFileAtomically(path, SelectedField()->AsBytes());
}

void TfrmBlob::btClearClick()
{
    const QString question =
        QStringLiteral("This will permanently clear the selected BLOB field!") + LineBreak
        + QStringLiteral("Do you really want to clear the BLOB field?");
    if (Dialogs().MessageDlg(question, TMsgDlgType::mtWarning, mbOK | mbCancel) != mrOk)
        return;
    SelectedField()->Clear();
    lSize->setText(SizeText(0));
}

void TfrmBlob::btOkClick()
{
    // A failed post keeps the window open with the edit, so nothing imported
    // or cleared is lost; the user may try again or cancel.
    if (TableWritable() && Editing(*CurrentTable))
        CurrentTable->Post();
    done(mrOk);
}

void TfrmBlob::btCancelClick()
{
    // The window closes even when the cancel fails.
    if (TableWritable())
        Guarded([this] { CurrentTable->Cancel(); });
    done(mrCancel);
}

void TfrmBlob::btnCopyFileNameClick() { Clipboard().WriteText(lblFileImported->text()); }
