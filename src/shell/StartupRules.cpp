/*
 * Builds the database path shown in the status text relative to the program folder, maps
 * journal-mode text to a connection mode, and scales design sizes. RelativeDatabasePath picks the
 * Windows or POSIX form with IsWindowsForm. It splits both texts with that form's splitter into a
 * root, folder names and a file name, then compares the roots and the leading folders under that
 * form's case rule. Each folder of the program path that is not shared becomes "..", and the
 * database's remaining folders and file name follow.
 */
#include "shell/StartupRules.h"

#include "platform/text/TextOps.h"

#include <QStringList>

#include <array>

namespace {

struct PathParts
{
    QString root;        // drive letter and colon, "\\server\share", "/" or empty
    QStringList folders; // folder names below the root
    QString fileName;
};

bool IsWindowsForm(const QString &path)
{
    if (path.startsWith(u'\\'))
        return true;
    // The drive letter must be an ASCII letter: "C:" counts, while "1:" and a non-ASCII letter do
    // not.
    return path.size() >= 2 && path[1] == u':' && path[0].unicode() < 0x80 && path[0].isLetter();
}

bool IsWindowsSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// Splits what follows the root into folder names and, for a file, its name.
void SplitBelowRoot(const QString &rest, bool windows, bool isFolder, PathParts &parts)
{
    qsizetype folderEnd = rest.size();
    if (!isFolder) {
        // For a file, the last separator ends the folders; in "a/b/c.db" the file name is "c.db"
        // and the folders are "a" and "b", and a text with no separator is all file name.
        qsizetype lastSeparator = rest.size() - 1;
        while (lastSeparator >= 0 &&
               !(windows ? IsWindowsSeparator(rest[lastSeparator]) : rest[lastSeparator] == u'/'))
            --lastSeparator;
        parts.fileName = rest.mid(lastSeparator + 1);
        folderEnd = lastSeparator + 1;
    }
    QString name;
    for (qsizetype i = 0; i < folderEnd; ++i) {
        const QChar c = rest[i];
        if (windows ? IsWindowsSeparator(c) : c == u'/') {
            // Empty names from a leading or doubled separator are skipped, so "a//b" gives the
            // folders "a" and "b".
            if (!name.isEmpty())
                parts.folders << name;
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.isEmpty())
        parts.folders << name;
}

PathParts SplitWindowsPath(const QString &path, bool isFolder)
{
    PathParts parts;
    qsizetype restStart = 0;
    if (path.startsWith(QLatin1String("\\\\"))) {
        // "\\server\share": the server and the share together are the root.
        qsizetype end = 2;
        // For "\\srv\share\db\x.db" the first pass stops at the backslash after "srv", and the
        // second skips it and stops at the one after "share", so the root is "\\srv\share" and
        // "\db\x.db" is left.
        for (int names = 0; names < 2 && end < path.size(); ++names) {
            if (names == 1)
                ++end; // the separator between server and share
            while (end < path.size() && !IsWindowsSeparator(path[end]))
                ++end;
        }
        parts.root = path.left(end);
        restStart = end;
    } else if (path.size() >= 2 && path[1] == u':') {
        parts.root = path.left(2);
        restStart = 2;
    }
    SplitBelowRoot(path.mid(restStart), true, isFolder, parts);
    return parts;
}

PathParts SplitPosixPath(const QString &path, bool isFolder)
{
    PathParts parts;
    if (path.startsWith(u'/'))
        parts.root = QStringLiteral("/");
    SplitBelowRoot(path, false, isFolder, parts);
    return parts;
}

} // namespace

QString RelativeDatabasePath(const QString &programFolder, const QString &databaseName)
{
    const bool windows = IsWindowsForm(programFolder);
    if (windows != IsWindowsForm(databaseName))
        return databaseName;

    const PathParts base =
        windows ? SplitWindowsPath(programFolder, true) : SplitPosixPath(programFolder, true);
    const PathParts target =
        windows ? SplitWindowsPath(databaseName, false) : SplitPosixPath(databaseName, false);
    const Qt::CaseSensitivity cs = windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Differing roots return the name unchanged; this covers a relative name, whose root is empty,
    // against an absolute program folder.
    if (base.root.compare(target.root, cs) != 0)
        return databaseName;

    qsizetype shared = 0;
    while (shared < base.folders.size() && shared < target.folders.size() &&
           base.folders[shared].compare(target.folders[shared], cs) == 0)
        ++shared;

    const QString separator = windows ? QStringLiteral("\\") : QStringLiteral("/");
    QString result;
    // For example, program folder "/opt/app" and database "/home/u/x.db" share no folder, which
    // gives "../../home/u/x.db".
    for (qsizetype i = shared; i < base.folders.size(); ++i)
        result += QStringLiteral("..") + separator;
    for (qsizetype i = shared; i < target.folders.size(); ++i)
        result += target.folders[i] + separator;
    return result + target.fileName;
}

JournalModeChoice JournalModeFromText(const QString &journalMode)
{
    struct Row
    {
        const char *text;
        TLiteJournalMode mode;
        const char *displayName;
    };
    static const std::array<Row, 6> rows{{
        {"DELETE", TLiteJournalMode::jmDelete, "Delete"},
        {"TRUNCATE", TLiteJournalMode::jmTruncate, "Truncate"},
        {"PERSIST", TLiteJournalMode::jmPersist, "Persist"},
        {"MEMORY", TLiteJournalMode::jmMemory, "Memory"},
        {"WAL", TLiteJournalMode::jmWAL, "WAL"},
        {"OFF", TLiteJournalMode::jmOff, "Off"},
    }};
    const QString upper = AsciiUpperCase(journalMode);
    for (const Row &row : rows) {
        if (upper == QLatin1String(row.text))
            return {row.mode, QString::fromLatin1(row.displayName)};
    }
    return {TLiteJournalMode::jmWAL, QStringLiteral("WAL")};
}

int ScaledToPpi(int value, int ppi)
{
    // Integer division cuts the fraction: 550 at 120 ppi gives 66000 / 96 = 687.
    return value * ppi / 96;
}
