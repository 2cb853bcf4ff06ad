// The program block: the command line, one instance, the windows, the message loop.
#include "forms/TfrmCorvanemain.h"
#include "platform/ui/Fonts.h"
#include "shell/CommandLine.h"
#include "shell/ProgramIcon.h"
#include "shell/SingleInstance.h"
#include "shell/VersionText.h"

#include <QApplication>

#include <cstdio>

namespace {

void Print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char **argv)
{
    // Before the application object: "--help" needs no display, and nothing
    // may be created for a start that only answers or refuses.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineOutcome outcome = ParseCommandLine(arguments, GetVersionText(4));
    if (!outcome.run) {
        Print(stdout, outcome.out);
        Print(stderr, outcome.err);
        return outcome.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SQLite-Corvanedb"));
    QApplication::setApplicationVersion(GetVersionText(4));
    QApplication::setWindowIcon(ProgramIcon());

    SingleInstance instance;
    if (instance.SignalRunningInstance()) {
        Print(stderr, HandOverText() + u'\n');
        return 0;
    }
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
