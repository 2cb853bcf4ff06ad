// Shared main of every test program: one QApplication for the whole run (the
// widget tests need it; QT_QPA_PLATFORM=offscreen keeps it headless) and a
// private per-user store, so no test ever reads or writes the real one. The
// fonts are the program's own: the Windows names drawn in their Debian faces.
#include "platform/ui/Fonts.h"
#include "support/AnotherProgram.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (int exitCode = 0; RunAsAnotherProgram(exitCode))
        return exitCode;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir storeDir;
    qputenv("CORVANE_REGISTRY_PATH", QDir(storeDir.path()).filePath("registry.reg").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName("SQLite-Corvanedb");
    InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
