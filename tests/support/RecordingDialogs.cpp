#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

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
    static const Shown none{Kind::ShowMessage, QString()};
    EXPECT_FALSE(shown.isEmpty()) << "no dialog was shown";
    return shown.isEmpty() ? none : shown.last();
}

int RecordingDialogs::MessageDlg(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                                 TMsgDlgBtn defaultButton, int autoCloseMs)
{
    shown.append({Kind::MessageDlg, msg, type, buttons, defaultButton, autoCloseMs, {}, {}, {}});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (defaultButton) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbCancel: return mrCancel;
    default: break;
    }
    if (buttons.testFlag(mbOK))
        return mrOk;
    if (buttons.testFlag(mbYes))
        return mrYes;
    return mrNone;
}

void RecordingDialogs::ShowMessage(const QString &msg)
{
    shown.append({Kind::ShowMessage, msg, TMsgDlgType::mtCustom, mbOK, mbNone, 0, {}, {}, {}});
}

void RecordingDialogs::ShowException(const QString &msg)
{
    shown.append({Kind::ShowException, msg, TMsgDlgType::mtError, mbOK, mbNone, 0, {}, {}, {}});
}

bool RecordingDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    shown.append({Kind::InputQuery, prompt, TMsgDlgType::mtCustom, {}, mbNone, 0, caption, value, {}});
    if (inputs.empty())
        return false;
    const std::optional<QString> answer = inputs.front();
    inputs.pop_front();
    if (!answer)
        return false;
    value = *answer;
    return true;
}

QString RecordingDialogs::OpenFileName(const FileDialogOptions &options)
{
    shown.append({Kind::OpenFile, options.title, TMsgDlgType::mtCustom, {}, mbNone, 0, {}, {}, options});
    if (files.empty())
        return QString();
    const QString f = files.front();
    files.pop_front();
    return f;
}

QString RecordingDialogs::SaveFileName(const FileDialogOptions &options)
{
    shown.append({Kind::SaveFile, options.title, TMsgDlgType::mtCustom, {}, mbNone, 0, {}, {}, options});
    if (files.empty())
        return QString();
    const QString f = files.front();
    files.pop_front();
    return f;
}
