// Help > About: the program, its build and its environment in one box.
#include "forms/TfrmCorvanemain.h"

#include "platform/text/TextCodec.h"
#include "shell/AboutText.h"
#include "shell/VersionText.h"

#include <QCoreApplication>
#include <QLocale>

#ifndef CORVANE_COMPILER
#define CORVANE_COMPILER ""
#endif

void TfrmCorvanemain::mnuAboutClick()
{
    AboutFacts facts;
    facts.applicationTitle = QCoreApplication::applicationName();
    facts.versionText = GetVersionText(4);
    facts.programDate = QLocale().toString(ProgramInfo.ProgramDate, QLocale::ShortFormat);
    facts.dbAccessVersion = ProgramInfo.DbAccessVersion;
    facts.dllEmbedded = MainSettings.DLLembedded;
    facts.sqliteVersion = ProgramInfo.SQLiteVersion;
    facts.compiler = QStringLiteral(CORVANE_COMPILER);
    QString folder = ProgramInfo.ProgramFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    facts.programFolder = folder;
    facts.windowsVersionLine =
        WindowsVersionLine(ProgramInfo.WindowsVersion, ProgramInfo.BitnessText);
    // Linux has no separate OEM code page: the locale's one serves both lines.
    facts.ansiCodePage = AnsiCodePage();
    facts.oemCodePage = AnsiCodePage();
    Dialogs().MessageDlg(AboutText(facts), TMsgDlgType::mtInformation, mbOK);
}
