#pragma once

#include <QString>

// The user's own SQL files, loaded into and saved from the eight SQL tabs.
// They share the tab files' format (ReadSQLTabFile / WriteSQLTabFile).

inline const QString SQLStatementFileName = QStringLiteral("SQLstatement.sql");

// Load and save serve the eight SQL tabs, never the repository tab.
bool IsSQLStatementTab(int tabIndex);

// The folder "SQL" in the folder that keeps the program's files (given with a
// trailing "/"): the program folder, or the per-user one for an installed copy.
QString SQLStatementFolder(const QString &programFolder);

struct SQLStatementFolderChoice
{
    QString folder;           // where the save dialog starts
    bool createFailed = false; // "SQL" was missing and could not be created
};

// Creates the folder "SQL" when it is missing; when that fails, the program
// folder without its trailing delimiter takes its place.
SQLStatementFolderChoice PrepareSQLStatementFolder(const QString &programFolder);

// The warning shown when the folder could not be created.
QString CouldNotCreateDirectoryText(const QString &folder);
