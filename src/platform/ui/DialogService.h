#pragma once

#include <QFlags>
#include <QString>

// Message boxes, the input prompt and the file dialogs, behind one interface:
// the program shows every box through Dialogs(), so a test can install a
// recording double that reads what was shown and scripts the answers.

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbNone = 0,
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// Modal results, with the values of the original platform.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

struct FileDialogOptions
{
    QString title;          // empty: the platform's default title
    QString initialDir;     // empty: the current directory
    QString fileName;       // proposed name
    QString filter;         // "Description|*.a;*.b|Description|*.c"
    int filterIndex = 1;    // 1-based, as in the filter
    QString defaultExt;     // without the point
    bool overwritePrompt = false;
    bool fileMustExist = false;
};

class DialogService
{
public:
    virtual ~DialogService() = default;

    // A typed box with buttons; defaultButton mbNone lets the box choose (its first
    // button). autoCloseMs > 0 closes exactly this box after that time unless the
    // user closed it first (the self-closing notice); the timer dies with the box.
    virtual int MessageDlg(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                           TMsgDlgBtn defaultButton = mbNone, int autoCloseMs = 0) = 0;
    // The plain box: the text and an OK button under the application title.
    virtual void ShowMessage(const QString &msg) = 0;
    // The platform's standard error box for a failure no handler caught.
    virtual void ShowException(const QString &msg) = 0;
    // The input prompt; false on Cancel (value unchanged), true on OK.
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // File dialogs: the chosen path, or the empty text when cancelled.
    virtual QString OpenFileName(const FileDialogOptions &options) = 0;
    virtual QString SaveFileName(const FileDialogOptions &options) = 0;
    // The default beep of MessageBeep(0).
    virtual void Beep() = 0;
};

// The service in use; the Qt implementation unless a test installed another.
DialogService &Dialogs();
// Installs a service (nullptr: back to the Qt implementation). Not owned.
void SetDialogs(DialogService *service);
