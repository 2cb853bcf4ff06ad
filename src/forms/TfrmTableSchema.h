#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
class TMemo;

// The table-schema window: one CREATE statement, read-only, shown modally.
// The caller puts the text into Memo1 before each showing; the window keeps
// its last text in between.
class TfrmTableSchema : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTableSchema(QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *btnClose = nullptr;
    TMemo *Memo1 = nullptr;

    // Runs the window modally; the modal result (mrCancel when closed).
    int ShowModal();

    void FormCreate();
    // Every key pressed while the window is active, before its controls see
    // it; a key set to 0 goes no further.
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift);
    void btnCloseClick();

    // Closing by the title bar gives the same result as the Close button.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateComponents();
    // Runs FormKeyDown on a key event; true when the handler took the key.
    bool PreviewKey(QKeyEvent *event);
};
