#include "shell/StartupRules.h"

#include <gtest/gtest.h>

struct RelativePathCase
{
    const char *programFolder;
    const char *databaseName;
    const char *expected;
};

TEST(RelativeDatabasePath, WindowsFormsFollowTheDriveAndFolderRules)
{
    const RelativePathCase cases[] = {
        {"C:\\Tools\\Pad\\", "C:\\Tools\\Pad\\data.db3", "data.db3"},
        {"C:\\Tools\\Pad\\", "C:\\Tools\\Data\\x.db3", "..\\Data\\x.db3"},
        {"C:\\Tools\\Pad\\", "D:\\x.db3", "D:\\x.db3"},
        {"C:\\Tools\\Pad\\", "Pad.db3", "Pad.db3"},
        {"C:\\Tools\\Pad\\", "sub\\x.db3", "sub\\x.db3"},
        // Drive letters and folder names compare ignoring letter case.
        {"C:\\Tools\\Pad\\", "c:\\TOOLS\\pad\\Data.db3", "Data.db3"},
        {"C:\\Tools\\Pad\\", "C:\\x.db3", "..\\..\\x.db3"},
        {"C:\\Tools\\Pad\\", "C:\\Tools\\Pad\\db\\sub\\x.db3", "db\\sub\\x.db3"},
        // A folder without trailing separator is still the folder.
        {"C:\\Tools\\Pad", "C:\\Tools\\Pad\\data.db3", "data.db3"},
        // Forward slashes separate names in the Windows form too.
        {"C:\\Tools\\Pad\\", "C:/Tools/Data/x.db3", "..\\Data\\x.db3"},
        // Network paths: server and share are the root.
        {"\\\\srv\\share\\Pad\\", "\\\\SRV\\Share\\Data\\x.db3", "..\\Data\\x.db3"},
        {"\\\\srv\\share\\Pad\\", "\\\\srv\\other\\Pad\\x.db3", "\\\\srv\\other\\Pad\\x.db3"},
        {"C:\\Tools\\Pad\\", "\\\\srv\\share\\x.db3", "\\\\srv\\share\\x.db3"},
        // A POSIX database against a Windows program folder cannot be related.
        {"C:\\Tools\\Pad\\", "/home/u/x.db3", "/home/u/x.db3"},
    };
    for (const RelativePathCase &c : cases) {
        EXPECT_EQ(RelativeDatabasePath(c.programFolder, c.databaseName), c.expected)
            << c.programFolder << " | " << c.databaseName;
    }
}

TEST(RelativeDatabasePath, PosixFormsAreTheNaturalAnalogue)
{
    const RelativePathCase cases[] = {
        {"/opt/pad/", "/opt/pad/data.db3", "data.db3"},
        {"/opt/pad/", "/opt/data/x.db3", "../data/x.db3"},
        {"/opt/pad/", "/x.db3", "../../x.db3"},
        {"/opt/pad", "/opt/pad/db/x.db3", "db/x.db3"},
        {"/opt/pad/", "Pad.db3", "Pad.db3"},
        {"/opt/pad/", "sub/x.db3", "sub/x.db3"},
        {"/opt/pad/", "../x.db3", "../x.db3"},
        // Letter case counts on POSIX file systems.
        {"/opt/Pad/", "/opt/pad/x.db3", "../pad/x.db3"},
        // A backslash is an ordinary character of a POSIX name.
        {"/opt/pad/", "/opt/pad/a\\b.db3", "a\\b.db3"},
        {"/opt/pad/", "C:\\x.db3", "C:\\x.db3"},
        {"/opt//pad/", "/opt/pad/x.db3", "x.db3"},
        {"/opt/pad/", "", ""},
    };
    for (const RelativePathCase &c : cases) {
        EXPECT_EQ(RelativeDatabasePath(c.programFolder, c.databaseName), c.expected)
            << c.programFolder << " | " << c.databaseName;
    }
}

TEST(JournalModeFromText, MapsTheSixModesInAnyCaseAndEverythingElseToWal)
{
    struct Case
    {
        const char *text;
        TLiteJournalMode mode;
        const char *displayName;
    };
    const Case cases[] = {
        {"DELETE", TLiteJournalMode::jmDelete, "Delete"},
        {"truncate", TLiteJournalMode::jmTruncate, "Truncate"},
        {"Persist", TLiteJournalMode::jmPersist, "Persist"},
        {"memory", TLiteJournalMode::jmMemory, "Memory"},
        {"wal", TLiteJournalMode::jmWAL, "WAL"},
        {"Off", TLiteJournalMode::jmOff, "Off"},
        {"", TLiteJournalMode::jmWAL, "WAL"},
        {"DELETE ", TLiteJournalMode::jmWAL, "WAL"},
        {"journal", TLiteJournalMode::jmWAL, "WAL"},
    };
    for (const Case &c : cases) {
        const JournalModeChoice choice = JournalModeFromText(c.text);
        EXPECT_EQ(choice.mode, c.mode) << c.text;
        EXPECT_EQ(choice.displayName, c.displayName) << c.text;
    }
    // Only ASCII letters fold: a dotless capital I does not make "OFF" of "ofı".
    EXPECT_EQ(JournalModeFromText(QString::fromUtf8("of\u0131")).mode, TLiteJournalMode::jmWAL);
}

TEST(ScaledToPpi, CutsToWholePixels)
{
    EXPECT_EQ(ScaledToPpi(550, 96), 550);
    EXPECT_EQ(ScaledToPpi(550, 120), 687);
    EXPECT_EQ(ScaledToPpi(550, 144), 825);
    EXPECT_EQ(ScaledToPpi(180, 96), 180);
    EXPECT_EQ(ScaledToPpi(180, 120), 225);
    EXPECT_EQ(ScaledToPpi(180, 144), 270);
}
