/*
 * Decides which tabs take user statement files and picks the save dialog's start folder: the "SQL"
 * folder under the program folder, created when missing, or else that program folder with a flag
 * for the warning.
 */
#include "workbench/SqlStatementFiles.h"

#include "platform/core/Exception.h"
#include "workbench/SqlTabNames.h"

#include <QDir>
#include <QFileInfo>

bool IsSQLStatementTab(int tabIndex)
{
    return tabIndex >= 0 && tabIndex < RepositoryTabIndex;
}

QString SQLStatementFolder(const QString &programFolder)
{
    // No delimiter is added here.
    return programFolder + QStringLiteral("SQL");
}

SQLStatementFolderChoice PrepareSQLStatementFolder(const QString &programFolder)
{
    const QString folder = SQLStatementFolder(programFolder);
    if (QFileInfo(folder).isDir())
        return {folder, false};
    // One level only, as the program folder itself exists.
    if (QDir().mkdir(folder))
        return {folder, false};
    QString fallback = programFolder;
    // Trailing slashes go, but a lone "/" stays: "/opt/app/" becomes "/opt/app".
    while (fallback.size() > 1 && fallback.endsWith(QLatin1Char('/')))
        fallback.chop(1);
    return {fallback, true};
}

QString CouldNotCreateDirectoryText(const QString &folder)
{
    return QStringLiteral("Could not create directory") + LineBreak + QLatin1Char('[') + folder
           + QLatin1Char(']');
}
