#pragma once

// What every benchmark that drives the program's windows starts from: the
// application, offscreen unless told otherwise; a throw-away installation;
// and the real main window, whose boxes wait for no user.
#include "PrintingDialogs.h"
#include "forms/TfrmCorvanemain.h"

#include <QApplication>
#include <QDir>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

// Set before the application reads it: a platform the caller names wins.
struct OffscreenUnlessNamed
{
    OffscreenUnlessNamed()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

// The application under the program's own name, by which its stores are found.
class HeadlessApplication : private OffscreenUnlessNamed, public QApplication
{
public:
    HeadlessApplication(int &argc, char **argv) : QApplication(argc, argv)
    {
        setApplicationName(QStringLiteral("SQLite-Corvanedb"));
    }
};

// The program's folder, the current folder and the user's stores (registry,
// configuration, data) in a temporary folder, so that a run neither reads nor
// leaves anything of the user's.
class Installation
{
public:
    Installation()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("prog"));
        QDir::setCurrent(m_dir.path());
        qputenv("CORVANE_REGISTRY_PATH", FilePath(QStringLiteral("registry.reg")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FilePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", FilePath(QStringLiteral("data")).toUtf8());
    }

    const QTemporaryDir &Dir() const { return m_dir; }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }
    QString Program() const { return FilePath(QStringLiteral("prog/SQLite-Corvanedb")); }

private:
    QTemporaryDir m_dir;
};

// The main window of the installation on `databases`, shown (at `size` where
// one is given). Its boxes are printed from before it starts until after it
// ends.
class MainWindow : private PrintedBoxes
{
public:
    MainWindow(const Installation &installation, const QStringList &databases,
               const QSize &size = QSize())
        : window(installation.Program(), databases)
    {
        if (size.isValid())
            window.resize(size);
        window.show();
        QApplication::processEvents();
    }

    TfrmCorvanemain window;
};

} // namespace bench
