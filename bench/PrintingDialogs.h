#pragma once

// The dialog service of the benchmarks that drive the real main window.
#include "platform/ui/DialogService.h"

#include <cstdio>

namespace bench {

// No box may wait for a user here: each one is printed and answered with OK.
class PrintingDialogs : public DialogService
{
public:
    int MessageDlg(const QString &msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, int) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(msg));
        return mrOk;
    }
    void ShowMessage(const QString &msg) override { MessageDlg(msg, {}, {}, mbNone, 0); }
    void ShowException(const QString &msg) override { MessageDlg(msg, {}, {}, mbNone, 0); }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QString OpenFileName(const FileDialogOptions &) override { return QString(); }
    QString SaveFileName(const FileDialogOptions &) override { return QString(); }
    void Beep() override {}
};

// The printing service in place while this lives; none after it.
class PrintedBoxes
{
public:
    PrintedBoxes() { SetDialogs(&m_dialogs); }
    ~PrintedBoxes() { SetDialogs(nullptr); }

private:
    PrintingDialogs m_dialogs;
};

} // namespace bench
