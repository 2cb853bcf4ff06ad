#pragma once

#include "shell/ProgramStorage.h"
#include "shell/WindowsVersionInfo.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <array>
#include <optional>

class TField;

// The main window's run-time records, one of each for the whole run. A
// default-constructed record holds the initial values; InitMainUnitDefaults adds
// the ones that depend on where the program file is.

// Facts fixed at start; never saved.
struct ProgramInfo
{
    QString ProgramFolder; // with a trailing "/"
    // Where the program keeps its files: ProgramFolder, or the per-user
    // folders when the program folder cannot be written.
    QString IniFilePath;   // the program file's name with the extension ".ini"
    QString DataFolder;    // with a trailing "/"; holds SQLtabs, SQL and Backup
    QString SQLTabsFolder; // DataFolder + "SQLtabs"
    QString BackupFolder;  // DataFolder + "Backup"
    QDate ProgramDate{2026, 10, 25};
    QString DbAccessVersion = QStringLiteral("8.1.0");
    QString BitnessText;
    QString SQLiteVersion;
    WindowsVersionInfo WindowsVersion;
};

// The persisted settings: INI file and per-user registry store. Each field is
// named after its INI key or registry value.
struct MainSettings
{
    // INI [SQLite]
    bool DLLembedded = false;
    QString JournalMode;
    bool Unicode = false;
    bool ForceCreate = true;
    // INI [Data]
    QString DefaultFolder = QStringLiteral(".\\");
    QString DatabaseFile; // the program file's name with ".db3"
    // INI [SQL] FontName and FontSize
    QString SQLFontName = QStringLiteral("Courier New");
    int SQLFontSize = 10;
    // INI [Mode]
    bool MemoDisplayLeading = false;
    bool ShowMemoDBGridMarker = false;
    int MemoDBGridCharsDisplay = 25;
    QString MemoDBGridMarker;
    int MemoStringConvertSize = 0;
    // Registry
    bool ColorGridLines = false;
    int MainFormTop = 0;
    int MainFormLeft = 0;
    int MainFormHeight = 0;
    int MainFormWidth = 0;
    int PanelTopHeight = 0;
    int MainFormMaximized = 0;
    bool TablesListView = false;
    int PictPanelWidth = 0;
    bool PictPanelDisplay = false;
    QString DBGridFont;
    int DBGridFontSize = 0;
    bool DBGridAutoEdit = false;
    std::array<int, 25> SavedColWidths{}; // registry Col00Width to Col24Width
    int SavedColCount = 0;
    bool TitleFontBold = false;
};

// Run-time state of the main window that is never saved.
struct MainViewState
{
    QString StatusText;
    bool SchemaViewShown = false;
    QString SearchText;
    QString SavedClipboardText;
    int NavigatorBaseWidth = 180;
    QColor GridLineColor{160, 160, 164};
    QString JournalModeDisplayName;
    TField *CurrentBlobField = nullptr;
    QString PictureFormatName;
    int PictureWidth = 0;
    int PictureHeight = 0;
    bool RtfConversionConfirmed = false;
};

// The registry key of the main window's values, below the current user's root.
inline const QString MainSettingsRegistryKey =
    QStringLiteral("\\Software\\Kelvarro\\SQCorvane\\Mode");

// Resets the three records to their initial values and fills the paths from the
// program file's full path: beside it, or in the per-user folders when given.
void InitMainUnitDefaults(const QString &programFilePath, ProgramInfo &programInfo,
                          MainSettings &settings, MainViewState &viewState,
                          const std::optional<UserStorageFolders> &userStorage = std::nullopt);

// Reads the registry-stored fields by read groups; a failing read sets its
// group's default and reading goes on with the next group. Returns the reuse
// option for mnuColumnWidthsReuseMatch, or nothing when the key could be
// neither opened nor created (then no field changes).
std::optional<bool> LoadRegistrySettings(MainSettings &settings);

// Copies the window bounds into the settings and writes the registry values.
// Not guarded: a failing write throws ERegistryException and ends the save there.
void SaveRegistrySettings(MainSettings &settings, bool maximized, int top, int left, int width,
                          int height, int panelTopHeight, const QString &gridFontName,
                          bool reuseMatch, int pictPanelWidth);

// The INI values that live in controls rather than in fields.
struct IniControlValues
{
    int SQLtab = 0;       // active tab of pgctrlSQL
    bool ReqLive = false; // check of chkReqLive
};

// Reads the fifteen INI keys and applies the SQL font rules. Never fails.
IniControlValues LoadIniSettings(const QString &iniFilePath, MainSettings &settings);

// Sets MemoStringConvertSize from the edit's text, then writes the INI keys the
// close writes. The first failing write ends the writing silently. A database
// name that a line cannot hold (CR, LF or NUL in it) is not written; the stored
// name stays and the keys after it are still written.
void SaveIniSettings(const QString &iniFilePath, MainSettings &settings, bool connected,
                     const QString &databaseName, int activeTab, bool reqLive,
                     const QString &edMemoConvText);

class TIniFile;
// The same on a given file; lets tests stand in a file that fails part way.
void SaveIniSettings(TIniFile &ini, MainSettings &settings, bool connected,
                     const QString &databaseName, int activeTab, bool reqLive,
                     const QString &edMemoConvText);

// Writes the default INI file whole (UTF-16 LE with byte-order mark, CR LF after
// every line). False when it cannot be written; the caller goes on regardless.
bool WriteDefaultIniFile(const QString &iniFilePath, const QString &applicationTitle);
