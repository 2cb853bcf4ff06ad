#pragma once

#include "platform/db/LiteConnection.h"

#include <QString>

// The database path shown after " Database: " in the status text, relative to
// the program folder where both lie below the same root.
//
// Each text is read in one of two forms:
// - Windows form: it begins with a drive letter and a colon ("C:..."), or with
//   a backslash ("\\server\share\..." or "\dir\..."). Separators are "\" and
//   "/", the root is the drive letter or "\\server\share", and names compare
//   ignoring letter case. The result uses "..\" and "\".
// - POSIX form: every other text. The separator is "/", the root is a leading
//   "/", names compare exactly. The result uses "../" and "/".
// When the two texts differ in form or in root, the database name comes back
// unchanged; so does a relative name against an absolute program folder. The
// program folder counts as a folder whether or not it ends in a separator.
QString RelativeDatabasePath(const QString &programFolder, const QString &databaseName);

// The connection's journal mode and the name shown for it.
struct JournalModeChoice
{
    TLiteJournalMode mode;
    QString displayName;
};

// Upper-cases the text in ASCII and maps it: DELETE, TRUNCATE, PERSIST,
// MEMORY, WAL, OFF; any other text (the empty one included) gives WAL.
JournalModeChoice JournalModeFromText(const QString &journalMode);

// A design size in pixels at 96 pixels per inch, scaled to the screen and cut
// to whole pixels: value * ppi / 96.
int ScaledToPpi(int value, int ppi);
