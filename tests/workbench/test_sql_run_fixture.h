#pragma once

#include "support/MainWindowFixture.h"

#include "platform/db/DBNavigator.h"

#include <QString>
#include <QStringList>

#include <functional>

// The main window started on a database with table t (id, a, last_update) of
// two rows. After each test: the wait cursor is gone, and only the four
// notices closed themselves (1100 ms) while every other box waited.
class SqlRunFixture : public MainWindowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString &sql);     // on the window's own connection
    qint64 scalar(const QString &sql); // first column of the first row, same connection
    bool refreshShown();               // the navigator's refresh button
    bool inTransaction();
    QStringList listedTables();
    bool tablesListShowsT();   // refills the list first
    void clickNavigator(const char *button); // "nbRefresh", "nbInsert", ...
};

extern const QStringList SelfClosingNotices;

// Passes every box on to the recording double and notes the window's state at
// the moment the box is shown.
class SnapshotDialogs : public DialogService
{
public:
    SnapshotDialogs(RecordingDialogs &inner, std::function<void()> snapshot)
        : m_inner(inner), m_snapshot(std::move(snapshot))
    {
        SetDialogs(this);
    }
    ~SnapshotDialogs() override { SetDialogs(&m_inner); }

    int MessageDlg(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton, int autoCloseMs) override
    {
        m_snapshot();
        return m_inner.MessageDlg(msg, type, buttons, defaultButton, autoCloseMs);
    }
    void ShowMessage(const QString &msg) override { m_inner.ShowMessage(msg); }
    void ShowException(const QString &msg) override { m_inner.ShowException(msg); }
    bool InputQuery(const QString &c, const QString &p, QString &v) override
    {
        return m_inner.InputQuery(c, p, v);
    }
    QString OpenFileName(const FileDialogOptions &o) override { return m_inner.OpenFileName(o); }
    QString SaveFileName(const FileDialogOptions &o) override { return m_inner.SaveFileName(o); }
    void Beep() override { m_inner.Beep(); }

private:
    RecordingDialogs &m_inner;
    std::function<void()> m_snapshot;
};
