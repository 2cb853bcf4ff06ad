#pragma once

#include <QString>

// What the Database Params box lists.
struct DatabaseParams
{
    QString journalModeDisplayName;   // the mode chosen at start
    bool unicode = false;             // the connection's string option
    bool exclusiveLocking = false;
    bool createMissing = true;        // a missing file is created on open
    bool connected = false;
    QString relativeDatabasePath;     // as after " Database: " in the status text
};

// The Database Params listing: six lines, a seventh naming the database while
// the connection is open; every line ends in CR LF.
QString DatabaseParamsText(const DatabaseParams &params);

// A folder setting made absolute against currentDir. The setting may hold the
// Windows form ".\Data"; a POSIX path has no backslash separators, so every
// backslash is read as "/". An empty setting gives currentDir.
QString ExpandedFolder(const QString &folder, const QString &currentDir);

// The folder part of a database name, taken as written and without a trailing
// "/" (the root keeps its "/"); empty for a bare file name, so a file dialog
// given it starts in the current directory.
QString DatabaseFolderPart(const QString &databaseFile);
