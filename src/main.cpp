// The program block: one instance, the windows, the message loop.
#include "forms/TfrmCorvanemain.h"
#include "platform/ui/Fonts.h"
#include "shell/SingleInstance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SQLite-Corvanedb"));

    SingleInstance instance;
    if (instance.SignalRunningInstance())
        return 0;
    instance.Listen();
    InstallFontSubstitutes();

    TfrmCorvanemain window(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, [&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
    });
    window.show();
    return app.exec();
}
