#pragma once

#include "platform/ui/DialogService.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

// Test double of the dialog service: records every box, prompt and dialog,
// and answers from scripted queues (defaults when a queue is empty: the
// box's default button, or OK / the only button; prompts and file dialogs
// are cancelled). Installs itself for its lifetime.
class RecordingDialogs : public DialogService
{
public:
    enum class Kind { MessageDlg, ShowMessage, ShowException, InputQuery, OpenFile, SaveFile };

    struct Shown
    {
        Kind kind = Kind::ShowMessage;
        QString text;                 // message, prompt or dialog title
        TMsgDlgType type = TMsgDlgType::mtCustom;
        TMsgDlgButtons buttons;
        TMsgDlgBtn defaultButton = mbNone;
        int autoCloseMs = 0;
        QString caption;              // input prompt caption
        QString value;                // input prompt's pre-filled value
        FileDialogOptions file;       // for file dialogs
    };

    RecordingDialogs();
    ~RecordingDialogs() override;

    std::deque<int> answers;                       // modal results for MessageDlg
    std::deque<std::optional<QString>> inputs;     // nullopt: Cancel
    std::deque<QString> files;                     // empty text: Cancel
    QList<Shown> shown;
    int beeps = 0;
    // Called as each box (MessageDlg, ShowMessage, ShowException) is shown,
    // before it is answered: a test notes the window's state at that moment,
    // or changes the conditions for what follows the box.
    std::function<void(const Shown &box)> onBox;

    // The texts of all boxes in order (MessageDlg, ShowMessage, ShowException).
    QStringList texts() const;
    // The last shown item; fails the test when none.
    const Shown &last() const;
    void clear() { shown.clear(); beeps = 0; }

    int MessageDlg(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton = mbNone, int autoCloseMs = 0) override;
    void ShowMessage(const QString &msg) override;
    void ShowException(const QString &msg) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString OpenFileName(const FileDialogOptions &options) override;
    QString SaveFileName(const FileDialogOptions &options) override;
    void Beep() override { ++beeps; }

private:
    void Box(const Shown &box);
    QString FileDialog(Kind kind, const FileDialogOptions &options);
};
