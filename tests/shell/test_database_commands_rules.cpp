/*
 * Unit tests of three pure helpers: DatabaseParamsText builds the params message from a
 * DatabaseParams struct, ExpandedFolder resolves a possibly Windows-style folder against a given
 * current directory, and DatabaseFolderPart takes the folder part of a database path.
 */
#include "shell/DatabaseCommandsRules.h"

#include <gtest/gtest.h>

TEST(DatabaseCommandsRules, ParamsTextListsSixLinesWithoutAConnection)
{
    // Only the journal mode and path are set; the rest of the struct gives ANSI, Normal, Create
    // and not connected.
    DatabaseParams p;
    p.journalModeDisplayName = "WAL";
    p.relativeDatabasePath = "x.db3";
    // relativeDatabasePath is set but not connected, so no Database line is written.
    EXPECT_EQ(DatabaseParamsText(p), "Database Params\r\n=========================\r\n"
                                     "JournalMode: WAL\r\nString Format: ANSI\r\n"
                                     "LockingMode: Normal\r\nOpenMode: Create\r\n");
}

TEST(DatabaseCommandsRules, ParamsTextAddsTheDatabaseWhileConnected)
{
    DatabaseParams p;
    p.journalModeDisplayName = "Truncate";
    p.unicode = true;
    p.exclusiveLocking = true;
    p.createMissing = false;
    p.connected = true;
    p.relativeDatabasePath = "../Data/x.db3";
    EXPECT_EQ(DatabaseParamsText(p), "Database Params\r\n=========================\r\n"
                                     "JournalMode: Truncate\r\nString Format: Unicode\r\n"
                                     "LockingMode: Exclusive\r\nOpenMode: ReadWrite\r\n"
                                     "Database: ../Data/x.db3\r\n");
}

TEST(DatabaseCommandsRules, ExpandedFolderReadsTheWindowsFormAgainstTheCurrentDirectory)
{
    // Backslashes are read as separators; the result has no trailing slash, "..\Data\" climbs one
    // level, an absolute folder is kept and an empty one gives the current directory itself.
    EXPECT_EQ(ExpandedFolder(".\\", "/home/u/work"), "/home/u/work");
    EXPECT_EQ(ExpandedFolder(".\\Data", "/home/u/work"), "/home/u/work/Data");
    EXPECT_EQ(ExpandedFolder("..\\Data\\", "/home/u/work"), "/home/u/Data");
    EXPECT_EQ(ExpandedFolder("Data", "/home/u/work"), "/home/u/work/Data");
    EXPECT_EQ(ExpandedFolder("/srv/db/", "/home/u/work"), "/srv/db");
    EXPECT_EQ(ExpandedFolder("", "/home/u/work"), "/home/u/work");
}

TEST(DatabaseCommandsRules, FolderPartIsEmptyForABareNameAndHasNoTrailingSlash)
{
    // A bare name has no folder part, and an empty result lets the select dialog start in the
    // current directory.
    EXPECT_EQ(DatabaseFolderPart("SQLite-Corvanedb.db3"), "");
    EXPECT_EQ(DatabaseFolderPart(""), "");
    EXPECT_EQ(DatabaseFolderPart("/srv/db/x.db3"), "/srv/db");
    EXPECT_EQ(DatabaseFolderPart("Data/x.db3"), "Data");
    EXPECT_EQ(DatabaseFolderPart("./x.db3"), ".");
    // The root keeps its slash, since removing it would leave nothing.
    EXPECT_EQ(DatabaseFolderPart("/x.db3"), "/");
    // Taken as written: blanks around the name stay.
    EXPECT_EQ(DatabaseFolderPart(" Data/x.db3 "), " Data");
}
