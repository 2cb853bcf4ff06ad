/*
 * Checks that InitMainUnitDefaults derives paths from the program's path: the program folder, the
 * INI path, the SQL-tab and backup folders and the default database name. It can instead place the
 * INI file and data folders under given user folders. It also resets the program, settings and
 * view records to fixed initial values, whatever they held before. Each test builds ProgramInfo,
 * MainSettings and MainViewState records and passes them by reference for the call to fill.
 */
#include "shell/Settings.h"

#include <gtest/gtest.h>

TEST(InitMainUnitDefaults, PathsFromTheProgramFile)
{
    // Each row pairs a program path with the expected folder (kept with its trailing slash), INI
    // path and database name; the database name carries no folder.
    const struct
    {
        const char *program;
        const char *folder;
        const char *ini;
        const char *database;
    } cases[] = {
        {"/x/build/SQLite-Corvanedb", "/x/build/", "/x/build/SQLite-Corvanedb.ini",
         "SQLite-Corvanedb.db3"},
        // Only the last extension is replaced; a dot in a folder is no extension.
        {"/opt/my.tools/pad.v2.exe", "/opt/my.tools/", "/opt/my.tools/pad.v2.ini", "pad.v2.db3"},
        {"/opt/my.tools/pad", "/opt/my.tools/", "/opt/my.tools/pad.ini", "pad.db3"},
        {"/pad", "/", "/pad.ini", "pad.db3"},
    };
    // Fresh records are built for each row, so no row sees another's results, and streaming
    // c.program names the failing row.
    for (const auto &c : cases) {
        ProgramInfo info;
        MainSettings settings;
        MainViewState view;
        InitMainUnitDefaults(c.program, info, settings, view);
        EXPECT_EQ(info.ProgramFolder, c.folder) << c.program;
        EXPECT_EQ(info.IniFilePath, c.ini) << c.program;
        // The folder already ends in a slash, so the subfolder name is appended with no separator:
        // "/pad" gives "/SQLtabs".
        EXPECT_EQ(info.SQLTabsFolder, QString(c.folder) + "SQLtabs") << c.program;
        EXPECT_EQ(info.BackupFolder, QString(c.folder) + "Backup") << c.program;
        EXPECT_EQ(settings.DatabaseFile, c.database) << c.program;
    }
}

// An installed copy keeps its INI file and its folders in the user's folders;
// the program folder still serves everything else that is beside the program.
TEST(InitMainUnitDefaults, PathsInTheUserFoldersWhenGiven)
{
    ProgramInfo info;
    MainSettings settings;
    MainViewState view;
    // The first folder receives the INI file; the second becomes DataFolder and holds the SQL-tab
    // and backup folders.
    const UserStorageFolders user{"/home/u/.config/K/S/", "/home/u/.local/share/K/S/"};
    // Here ".v2" is the last extension, so "pad.v2" gives pad.ini and pad.db3, while the program
    // folder stays /usr/bin/.
    InitMainUnitDefaults("/usr/bin/pad.v2", info, settings, view, user);
    EXPECT_EQ(info.ProgramFolder, "/usr/bin/");
    EXPECT_EQ(info.IniFilePath, "/home/u/.config/K/S/pad.ini");
    EXPECT_EQ(info.DataFolder, "/home/u/.local/share/K/S/");
    EXPECT_EQ(info.SQLTabsFolder, "/home/u/.local/share/K/S/SQLtabs");
    EXPECT_EQ(info.BackupFolder, "/home/u/.local/share/K/S/Backup");
    EXPECT_EQ(settings.DatabaseFile, "pad.db3");

    // The same filled records are reused without user folders, which shows DataFolder falls back
    // to the program folder.
    InitMainUnitDefaults("/opt/pad", info, settings, view);
    EXPECT_EQ(info.DataFolder, "/opt/");
}

// The records start over whatever they held, with the initial values the rest
// of the program relies on.
TEST(InitMainUnitDefaults, InitialValues)
{
    ProgramInfo info;
    MainSettings settings;
    MainViewState view;
    // Non-initial values are set first, so each expectation below proves the call overwrites a
    // field rather than leaving it.
    info.SQLiteVersion = "3.40.1";
    info.WindowsVersion.UBR = 5;
    settings.SQLFontSize = 12;
    settings.ForceCreate = false;
    settings.SavedColWidths[24] = 80;
    settings.DBGridFont = "Arial";
    view.NavigatorBaseWidth = 225;
    view.SearchText = "x";
    InitMainUnitDefaults("/p/SQLite-Corvanedb", info, settings, view);

    EXPECT_EQ(info.ProgramDate, QDate(2026, 10, 25));
    EXPECT_EQ(info.DbAccessVersion, "8.1.0");
    EXPECT_EQ(info.BitnessText, "");
    EXPECT_EQ(info.SQLiteVersion, "");
    EXPECT_EQ(info.WindowsVersion.UBR, 0);
    EXPECT_EQ(info.WindowsVersion.ProductName, "");

    EXPECT_FALSE(settings.DLLembedded);
    EXPECT_EQ(settings.JournalMode, "");
    EXPECT_FALSE(settings.Unicode);
    EXPECT_TRUE(settings.ForceCreate);
    EXPECT_EQ(settings.DefaultFolder, ".\\");
    EXPECT_EQ(settings.SQLFontName, "Courier New");
    EXPECT_EQ(settings.SQLFontSize, 10);
    EXPECT_FALSE(settings.ShowMemoDBGridMarker);
    EXPECT_EQ(settings.MemoDBGridCharsDisplay, 25);
    EXPECT_EQ(settings.MemoDBGridMarker, "");
    EXPECT_EQ(settings.MemoStringConvertSize, 0);
    EXPECT_EQ(settings.DBGridFont, "");
    EXPECT_EQ(settings.DBGridFontSize, 0);
    EXPECT_EQ(settings.SavedColWidths, (std::array<int, 25>{}));
    EXPECT_EQ(settings.SavedColCount, 0);

    EXPECT_EQ(view.NavigatorBaseWidth, 180);
    EXPECT_EQ(view.GridLineColor, QColor(160, 160, 164));
    EXPECT_EQ(view.SearchText, "");
    EXPECT_EQ(view.CurrentBlobField, nullptr);
    EXPECT_FALSE(view.RtfConversionConfirmed);
}
