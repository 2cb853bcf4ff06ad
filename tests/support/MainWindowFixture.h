#pragma once

#include "forms/TfrmCorvanemain.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolder.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class QAbstractButton;
class QAction;

// Starts the real main window headless against a temporary installation:
//   <tmp>/prog/SQLite-Corvanedb   the program file (its folder holds the INI
//                                 file and SQLtabs/)
//   <tmp>/work/                   the current directory
//   <tmp>/registry.reg            the per-user store
//   <tmp>/config, <tmp>/data      XDG_CONFIG_HOME and XDG_DATA_HOME
// Every box goes to `dialogs`.
class MainWindowFixture : public ::testing::Test
{
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    // Creates the window (FormCreate runs) and, with show, shows it (FormShow runs).
    TfrmCorvanemain &Start(const QStringList &arguments = {}, bool show = true);
    // Closes the window as its title bar would (close question, close handler).
    bool Close();
    // Destroys the window without any close handling.
    void Discard();
    // Discards the window and removes the work folder's files and the INI
    // file, so that the next Start() is a first start on a new database.
    void DiscardForAFirstStart();

    TfrmCorvanemain &win() { return *m_window; }
    // The program file the next Start() passes; <tmp>/prog/SQLite-Corvanedb by default.
    QString programFile;
    QString programFolder() const;     // with trailing "/"
    QString workFolder() const;        // the current directory
    QString iniPath() const;
    QString registryPath() const;

    template <typename T> T *find(const char *name)
    {
        T *w = m_window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << "no component " << name;
        return w;
    }
    void click(const char *name);           // a button or a menu item, by object name
    void typeSql(int tab, const QString &text);   // activates the tab, sets the memo's text
    void runSql(const QString &text, int tab = 0); // types into the tab and clicks btnExecSQL
    QString panel(int index) const;

    TestFolder folder;
    RecordingDialogs dialogs;

private:
    QString m_previousDir;
    QByteArray m_previousRegistry;
    QByteArray m_previousConfigHome;
    QByteArray m_previousDataHome;
    std::unique_ptr<TfrmCorvanemain> m_window;
};
