#pragma once

#include "shell/WindowsVersionInfo.h"

#include <QString>

// Our own names for the database layer and the program's attribution.
inline const QString DbAccessProductName = QStringLiteral("SQLite-Corvanedb data layer");
inline const QString AttributionLine =
    QStringLiteral("Built with Qt and SQLite by the SQLite-Corvanedb developers");

// What the About box tells, gathered when it is shown.
struct AboutFacts
{
    QString applicationTitle;
    QString versionText;        // GetVersionText(4)
    QString programDate;        // already in the short date format
    QString dbAccessVersion;
    bool dllEmbedded = true;
    QString sqliteVersion;
    QString compiler;           // the build tool's name and version
    QString programFolder;      // without a trailing delimiter
    QString windowsVersionLine;
    int ansiCodePage = 0;
    int oemCodePage = 0;
};

// The About box's 19 lines joined by CR LF (an empty line is two in a row).
QString AboutText(const AboutFacts &facts);
