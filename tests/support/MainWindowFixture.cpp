/*
 * Sets up a throwaway installation for the main window and restores, in the destructor, the
 * process-wide state it changed. The constructor makes the prog and work folders, moves the
 * current directory into work and points the registry and XDG variables into the temporary folder,
 * keeping each old value. Start, Close, Discard and DiscardForAFirstStart manage the single window
 * the fixture owns. The helpers below reach that window's widgets by object name.
 */
#include "support/MainWindowFixture.h"

#include "platform/ui/Memo.h"
#include "platform/ui/StatusBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>

MainWindowFixture::MainWindowFixture()
{
    QDir().mkpath(folder.file("prog"));
    QDir().mkpath(folder.file("work"));
    m_previousDir = QDir::currentPath();
    // The folders are made first because QDir::setCurrent fails on a folder that does not exist.
    QDir::setCurrent(folder.file("work"));
    m_previousRegistry = qgetenv("CORVANE_REGISTRY_PATH");
    qputenv("CORVANE_REGISTRY_PATH", registryPath().toUtf8());
    m_previousConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folder.file("config").toUtf8());
    m_previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", folder.file("data").toUtf8());
    programFile = folder.file("prog/SQLite-Corvanedb");
}

MainWindowFixture::~MainWindowFixture()
{
    // The window goes first, while the current directory and variables it may still use point into
    // the temporary folder.
    Discard();
    QDir::setCurrent(m_previousDir);
    qputenv("CORVANE_REGISTRY_PATH", m_previousRegistry);
    qputenv("XDG_CONFIG_HOME", m_previousConfigHome);
    qputenv("XDG_DATA_HOME", m_previousDataHome);
}

TfrmCorvanemain &MainWindowFixture::Start(const QStringList &arguments, bool show)
{
    // Any earlier window is destroyed without close handling, so at most one window exists at a
    // time.
    Discard();
    m_window = std::make_unique<TfrmCorvanemain>(programFile, arguments);
    if (show) {
        m_window->show();
        // Lets the show events be delivered before the test looks at the window.
        QApplication::processEvents();
    }
    return *m_window;
}

bool MainWindowFixture::Close()
{
    // False when no window was started; otherwise the window's own close result, which is false
    // when its close handling refuses.
    return m_window && m_window->close();
}

void MainWindowFixture::Discard()
{
    m_window.reset();
}

void MainWindowFixture::DiscardForAFirstStart()
{
    Discard();
    // Only plain files are removed; subfolders of the work folder stay.
    for (const QString &file : QDir(workFolder()).entryList(QDir::Files))
        QFile::remove(workFolder() + "/" + file);
    QFile::remove(iniPath());
}

QString MainWindowFixture::programFolder() const { return folder.file("prog") + "/"; }
QString MainWindowFixture::workFolder() const { return folder.file("work"); }
QString MainWindowFixture::iniPath() const { return folder.file("prog/SQLite-Corvanedb.ini"); }
QString MainWindowFixture::registryPath() const { return folder.file("registry.reg"); }

void MainWindowFixture::click(const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    // Buttons are searched before actions, so a button wins when both carry the name.
    if (auto *b = m_window->findChild<QAbstractButton *>(objectName)) {
        b->click();
        return;
    }
    if (auto *a = m_window->findChild<QAction *>(objectName)) {
        a->trigger();
        return;
    }
    ADD_FAILURE() << "nothing to click named " << name;
}

void MainWindowFixture::typeSql(int tab, const QString &text)
{
    m_window->pgctrlSQL->setCurrentIndex(tab);
    // Tabs 0 to 7 take their memo from the statement array; any higher index writes into
    // mmoSQLRepos.
    TMemo *memo = tab < 8 ? m_window->mmoSQLStatement[size_t(tab)] : m_window->mmoSQLRepos;
    memo->SetText(text);
}

void MainWindowFixture::runSql(const QString &text, int tab)
{
    typeSql(tab, text);
    click("btnExecSQL");
}

QString MainWindowFixture::panel(int index) const { return m_window->StatusBar1->PanelText(index); }
