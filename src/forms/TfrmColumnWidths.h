#pragma once

#include "platform/ui/DialogService.h"

#include <QDialog>

class QPushButton;
class QWidget;
class TDataSet;
class TDataSource;
class TDBGrid;
class TDBNavigator;

// The column-width window: lists the main grid's columns with their pixel
// widths from the main window's in-memory table, where the widths can be
// typed; "Set" closes it with OK, Cancel and Esc with Cancel.
class TfrmColumnWidths : public QDialog
{
    Q_OBJECT

public:
    // columnWidths: the table the window shows (cdsColumnReSize), not owned.
    TfrmColumnWidths(TDataSet *columnWidths, QWidget *parent);
    ~TfrmColumnWidths() override;

    QWidget *Panel1 = nullptr;
    TDBNavigator *DBNavigator1 = nullptr;
    TDBGrid *DBGrid1 = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *btnJuster = nullptr;
    QPushButton *btnCancel = nullptr;
    TDataSource *dsColumnResize = nullptr;

    // Shows the window modally; mrOk after "Set", mrCancel otherwise.
    int ShowModal();

    void FormCreate();
    void FormShow();
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift);
    void DBGrid1KeyDown(int &key, Qt::KeyboardModifiers shift);
    void btnCancelClick();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateComponents(TDataSet *columnWidths);
    void SetModalResult(int result);

    bool m_columnsSized = false;
};
