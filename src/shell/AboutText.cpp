/*
 * Builds the About box text from facts the caller has gathered, one list item per line joined by
 * LineBreak; each empty QString yields a blank separator line.
 */
#include "shell/AboutText.h"

#include "platform/core/Exception.h"

#include <QStringList>

QString AboutText(const AboutFacts &facts)
{
    // The bitness is always printed as 64, whatever the facts hold. The code pages print exactly
    // as given, so with About.cpp's facts both code page lines show the same ANSI number.
    return QStringList{
        facts.applicationTitle + QStringLiteral(" (") + QStringLiteral("64")
            + QStringLiteral("-bit)"),
        QStringLiteral("A scratch pad for testing SQL with SQLite/") + DbAccessProductName,
        QString(),
        QStringLiteral("Program vers.: ") + facts.versionText,
        QStringLiteral("Program date:  ") + facts.programDate,
        AttributionLine,
        QString(),
        QStringLiteral("DB access: ") + DbAccessProductName + QStringLiteral(", vers. ")
            + facts.dbAccessVersion,
        facts.dllEmbedded ? QStringLiteral("SQLite DLL linkage: Direct (embedded)")
                          : QStringLiteral("SQLite DLL linkage: Dynamic (external)"),
        QStringLiteral("SQLite version: ") + facts.sqliteVersion,
        QStringLiteral("Compiled with: ") + facts.compiler,
        QString(),
        QStringLiteral("Current program location:"),
        u'[' + facts.programFolder + u']',
        QString(),
        QStringLiteral("Environment:"),
        facts.windowsVersionLine,
        QStringLiteral("Current Windows CodePage: ") + QString::number(facts.ansiCodePage),
        QStringLiteral("Current IBM/OEM CodePage: ") + QString::number(facts.oemCodePage),
    }.join(LineBreak);
}
