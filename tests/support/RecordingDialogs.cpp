/*
 * Records every dialog request in `shown` and answers it from the scripted queues answers, inputs
 * and files, each consumed from the front. Message boxes pass through Box, which also calls onBox;
 * input prompts and file dialogs are appended directly and never reach onBox. The constructor
 * installs the object as the dialog service and the destructor uninstalls it.
 */
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace {

RecordingDialogs::Shown Make(RecordingDialogs::Kind kind, const QString &text, TMsgDlgType type,
                             TMsgDlgButtons buttons)
{
    RecordingDialogs::Shown s;
    s.kind = kind;
    s.text = text;
    s.type = type;
    s.buttons = buttons;
    return s;
}

} // namespace

RecordingDialogs::RecordingDialogs() { SetDialogs(this); }

RecordingDialogs::~RecordingDialogs() { SetDialogs(nullptr); }

QStringList RecordingDialogs::texts() const
{
    QStringList result;
    for (const Shown &s : shown)
        if (s.kind == Kind::MessageDlg || s.kind == Kind::ShowMessage || s.kind == Kind::ShowException)
            result << s.text;
    return result;
}

const RecordingDialogs::Shown &RecordingDialogs::last() const
{
    // A static empty item gives last() something to return a reference to once the expectation has
    // already failed the test.
    static const Shown none = Make(Kind::ShowMessage, QString(), TMsgDlgType::mtCustom, mbNone);
    EXPECT_FALSE(shown.isEmpty()) << "no dialog was shown";
    return shown.isEmpty() ? none : shown.last();
}

void RecordingDialogs::Box(const Shown &box)
{
    shown.append(box);
    // onBox runs after the box is recorded but before MessageDlg takes from answers, so the
    // callback can still script this box's answer.
    if (onBox)
        onBox(box);
}

int RecordingDialogs::MessageDlg(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                                 TMsgDlgBtn defaultButton, int autoCloseMs)
{
    Shown s = Make(Kind::MessageDlg, msg, type, buttons);
    s.defaultButton = defaultButton;
    s.autoCloseMs = autoCloseMs;
    Box(s);
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With no scripted answer the default button decides. For example, buttons mbYes|mbNo with no
    // default give mrYes, with default mbNo they give mrNo, and mbNo|mbCancel without a default
    // give mrNone.
    switch (defaultButton) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbCancel: return mrCancel;
    default: break;
    }
    // OK wins over Yes when both are offered.
    if (buttons.testFlag(mbOK))
        return mrOk;
    if (buttons.testFlag(mbYes))
        return mrYes;
    return mrNone;
}

void RecordingDialogs::ShowMessage(const QString &msg)
{
    Box(Make(Kind::ShowMessage, msg, TMsgDlgType::mtCustom, mbOK));
}

void RecordingDialogs::ShowException(const QString &msg)
{
    Box(Make(Kind::ShowException, msg, TMsgDlgType::mtError, mbOK));
}

bool RecordingDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    Shown s = Make(Kind::InputQuery, prompt, TMsgDlgType::mtCustom, mbNone);
    s.caption = caption;
    s.value = value;
    shown.append(s);
    // An empty queue and a nullopt both cancel: value keeps its pre-filled text and false is
    // returned.
    if (inputs.empty())
        return false;
    const std::optional<QString> answer = inputs.front();
    inputs.pop_front();
    if (!answer)
        return false;
    value = *answer;
    return true;
}

QString RecordingDialogs::FileDialog(Kind kind, const FileDialogOptions &options)
{
    Shown s = Make(kind, options.title, TMsgDlgType::mtCustom, mbNone);
    s.file = options;
    shown.append(s);
    // An empty queue gives an empty name, the same as a scripted Cancel.
    if (files.empty())
        return QString();
    const QString f = files.front();
    files.pop_front();
    return f;
}

QString RecordingDialogs::OpenFileName(const FileDialogOptions &options)
{
    return FileDialog(Kind::OpenFile, options);
}

QString RecordingDialogs::SaveFileName(const FileDialogOptions &options)
{
    return FileDialog(Kind::SaveFile, options);
}
