/*
 * Text and path helpers for the database commands: the Database Params listing, a folder setting
 * made absolute, and the folder cut from a database name. None keeps state, so they can be called
 * in any order.
 */
#include "shell/DatabaseCommandsRules.h"

#include "platform/core/Exception.h"

#include <QDir>

QString DatabaseParamsText(const DatabaseParams &params)
{
    QString text = QStringLiteral("Database Params") + LineBreak + QString(25, u'=') + LineBreak
                   + QStringLiteral("JournalMode: ") + params.journalModeDisplayName + LineBreak;
    text += params.unicode ? QStringLiteral("String Format: Unicode")
                           : QStringLiteral("String Format: ANSI");
    text += LineBreak;
    text += params.exclusiveLocking ? QStringLiteral("LockingMode: Exclusive")
                                    : QStringLiteral("LockingMode: Normal");
    text += LineBreak;
    text += params.createMissing ? QStringLiteral("OpenMode: Create")
                                 : QStringLiteral("OpenMode: ReadWrite");
    text += LineBreak;
    if (params.connected)
        text += QStringLiteral("Database: ") + params.relativeDatabasePath + LineBreak;
    return text;
}

QString ExpandedFolder(const QString &folder, const QString &currentDir)
{
    QString posix = folder;
    posix.replace(u'\\', u'/');
    // absoluteFilePath keeps an absolute path and prefixes currentDir to any other; cleanPath then
    // drops "." and "..", so ".\Data" under "/home/u" becomes "/home/u/Data".
    return QDir::cleanPath(QDir(currentDir).absoluteFilePath(posix));
}

QString DatabaseFolderPart(const QString &databaseFile)
{
    const qsizetype slash = databaseFile.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    // For example, "/x.db3" gives "/" and "a/b.db3" gives "a".
    return slash == 0 ? QStringLiteral("/") : databaseFile.left(slash);
}
