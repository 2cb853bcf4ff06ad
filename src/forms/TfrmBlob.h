#pragma once

#include "platform/ui/DialogService.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TDataSet;
class TDBGrid;
class TField;
class TMemo;

// The BLOB editor: moves the bytes of the grid's selected BLOB field to and
// from files, clears it, then posts or cancels the record's edit. Created once
// at start; every showing sets all that it shows.
class TfrmBlob : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBlob(QWidget *parent = nullptr);

    // Set by the caller before each showing; not owned.
    TDBGrid *CurrentGrid = nullptr;
    // The dataset CurrentGrid shows; taken afresh at every showing; not owned.
    TDataSet *CurrentTable = nullptr;

    // Shows the window modally; the modal result (mrOk or mrCancel).
    int ShowModal();

    // --- components -------------------------------------------------------------
    QGroupBox *GroupBox1 = nullptr;
    QLabel *lblFileName = nullptr, *lSize = nullptr, *lblFileImported = nullptr;
    QToolButton *btnCopyFileName = nullptr;
    QPushButton *btOk = nullptr, *btCancel = nullptr;
    QPushButton *btLoad = nullptr, *btSave = nullptr, *btClear = nullptr;
    TMemo *Memo1 = nullptr;
    FileDialogOptions odBlob, sdBlob;

    // --- handlers (editors/BlobEditor.cpp); each event runs them guarded ------------
    void FormShow();
    void FormClose();
    void btLoadClick();
    void btSaveClick();
    void btClearClick();
    void btOkClick();
    void btCancelClick();
    void btnCopyFileNameClick();

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateComponents();
    void BindHandlers();
    // The grid's selected field, read afresh for every step.
    TField *SelectedField() const;
    // Whether the dataset takes edits; a read-only one is only looked at.
    bool TableWritable() const;
};
