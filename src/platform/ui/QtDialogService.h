#pragma once

#include "platform/ui/DialogService.h"

#include <QFileDialog>

// The real boxes and dialogs. Texts are plain (a file name must never render
// as markup); box captions are the application title.
class QtDialogService : public DialogService
{
public:
    int MessageDlg(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton = mbNone, int autoCloseMs = 0) override;
    void ShowMessage(const QString &msg) override;
    void ShowException(const QString &msg) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString OpenFileName(const FileDialogOptions &options) override;
    QString SaveFileName(const FileDialogOptions &options) override;
    void Beep() override;
};

// Sets a file dialog up from the options as the service shows it: mode,
// folder, filters with their descriptions shown as written, default suffix,
// proposed name and the overwrite prompt.
void ConfigureFileDialog(QFileDialog &dialog, const FileDialogOptions &options,
                         QFileDialog::AcceptMode mode);
