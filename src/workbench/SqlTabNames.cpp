/*
 * Maps a tab index to its file name; e.g. title "App" and index 0 give "App-1.sql".
 */
#include "workbench/SqlTabNames.h"

QString SQLTabFileName(const QString &title, int index)
{
    if (index >= 0 && index < RepositoryTabIndex)
        return title + QStringLiteral("-%1.sql").arg(index + 1);
    if (index == RepositoryTabIndex)
        return title + QStringLiteral("Repository.sql");
    return QString();
}
