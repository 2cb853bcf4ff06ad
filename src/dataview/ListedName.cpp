/*
 * Turns the data layer's names into the form the lists show, and picks out the engine's own
 * tables.
 */
#include "dataview/ListedName.h"

QString ListedName(const QString &name)
{
    QString listed = name;
    if (listed.startsWith(u'['))
        listed.remove(0, 1);
    if (listed.endsWith(u']'))
        listed.chop(1);
    return listed;
}

bool IsSkippedTableName(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseSensitive);
}
