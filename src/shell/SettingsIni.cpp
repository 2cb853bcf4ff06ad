/*
 * Reads and writes the INI settings through TIniFile and can write a default file. LoadIniSettings
 * fills MainSettings and returns the two values that live in controls, then forces the SQL font to
 * an allowed name and size. SaveIniSettings writes back only some of the keys at close and
 * swallows any failure. WriteDefaultIniFile builds the default text and writes it as UTF-16 LE in
 * one atomic step.
 */
#include "shell/Settings.h"

#include "platform/core/Exception.h"
#include "platform/inifile/IniFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/TextFile.h"
#include "platform/text/TextOps.h"

#include <QStringList>

namespace {

const QString CourierNew = QStringLiteral("Courier New");
const QString LucidaConsole = QStringLiteral("Lucida Console");

void ApplySQLFontRules(MainSettings &settings)
{
    // Names are compared in ASCII upper case, so a name such as "courier new" is accepted and kept
    // as written. Any other name becomes Courier New.
    const QString name = AsciiUpperCase(settings.SQLFontName);
    if (name != AsciiUpperCase(CourierNew) && name != AsciiUpperCase(LucidaConsole))
        settings.SQLFontName = CourierNew;
    // Only 8, 10 and 12 pass; any other size, such as 9 or 14, becomes 8.
    if (settings.SQLFontSize != 8 && settings.SQLFontSize != 10 && settings.SQLFontSize != 12)
        settings.SQLFontSize = 8;
}

QString DefaultIniFileText(const QString &applicationTitle)
{
    // A ';' followed by 49 stars makes a 50-character comment rule.
    const QString stars = u';' + QString(49, u'*');
    const QStringList lines = {
        stars,
        QStringLiteral(";* Initialization (INI-)file for ") + applicationTitle,
        QStringLiteral(";* Settings read at start; written back when the window closes"),
        stars,
        QString(),
        QStringLiteral("[SQLite]"),
        QStringLiteral("DLLembedded = 1"),
        QStringLiteral("JournalMode = WAL"),
        QStringLiteral("Unicode = 0"),
        QStringLiteral("ForceCreate = 1"),
        QString(),
        QStringLiteral("[Data]"),
        QStringLiteral("DefaultFolder = '.\\Data'"),
        QStringLiteral("DatabaseFile = "),
        QString(),
        QStringLiteral("[SQL]"),
        QStringLiteral("SQLtab = 0"),
        QStringLiteral("ReqLive = 1"),
        QString(),
        QStringLiteral("[Mode]"),
        QStringLiteral("ReqLive"),
        QStringLiteral("MemoDisplayLeading = 1"),
        QStringLiteral("MemoDBGridMarker = '") + QChar(0x00B7) + QStringLiteral(" '"),
        QStringLiteral("MemoDBGridCharsDisplay = 10"),
        QString(),
        QStringLiteral(";End"),
    };
    // join puts CR LF between lines, and the appended one ends ";End", so every line ends in CR
    // LF.
    return lines.join(LineBreak) + LineBreak;
}

} // namespace

IniControlValues LoadIniSettings(const QString &iniFilePath, MainSettings &settings)
{
    const TIniFile ini(iniFilePath);
    IniControlValues controls;
    // Some defaults are fixed in these calls and differ from the struct's initial values:
    // DLLembedded is true here but false in MainSettings, ShowMemoDBGridMarker is true, and
    // MemoStringConvertSize is 8. ForceCreate, DefaultFolder, DatabaseFile, MemoDBGridCharsDisplay
    // and MemoDBGridMarker use the field's current value as their default.
    settings.DLLembedded = ini.ReadBool("SQLite", "DLLembedded", true);
    settings.JournalMode = ini.ReadString("SQLite", "JournalMode", "WAL");
    settings.Unicode = ini.ReadBool("SQLite", "Unicode", false);
    settings.ForceCreate = ini.ReadBool("SQLite", "ForceCreate", settings.ForceCreate);
    settings.DefaultFolder = ini.ReadString("Data", "DefaultFolder", settings.DefaultFolder);
    settings.DatabaseFile = ini.ReadString("Data", "DatabaseFile", settings.DatabaseFile);
    controls.SQLtab = ini.ReadInteger("SQL", "SQLtab", 0);
    controls.ReqLive = ini.ReadBool("SQL", "ReqLive", false);
    settings.SQLFontName = ini.ReadString("SQL", "FontName", CourierNew);
    settings.SQLFontSize = ini.ReadInteger("SQL", "FontSize", 8);
    settings.MemoDisplayLeading = ini.ReadBool("Mode", "MemoDisplayLeading", false);
    settings.ShowMemoDBGridMarker = ini.ReadBool("Mode", "ShowMemoDBGridMarker", true);
    settings.MemoDBGridCharsDisplay =
        ini.ReadInteger("Mode", "MemoDBGridCharsDisplay", settings.MemoDBGridCharsDisplay);
    settings.MemoDBGridMarker =
        ini.ReadString("Mode", "MemoDBGridMarker", settings.MemoDBGridMarker);
    settings.MemoStringConvertSize = ini.ReadInteger("Mode", "MemoStringConvertSize", 8);
    // Runs after all reads, so a font name or size from the file that breaks the rules is replaced
    // before the function returns.
    ApplySQLFontRules(settings);
    return controls;
}

void SaveIniSettings(const QString &iniFilePath, MainSettings &settings, bool connected,
                     const QString &databaseName, int activeTab, bool reqLive,
                     const QString &edMemoConvText)
{
    TIniFile ini(iniFilePath);
    SaveIniSettings(ini, settings, connected, databaseName, activeTab, reqLive, edMemoConvText);
}

void SaveIniSettings(TIniFile &ini, MainSettings &settings, bool connected,
                     const QString &databaseName, int activeTab, bool reqLive,
                     const QString &edMemoConvText)
{
    // Set before any write and kept even if the writes fail; text that does not parse as an
    // integer gives 0.
    settings.MemoStringConvertSize = ParseProfileInteger(edMemoConvText).value_or(0);
    // A thrown Exception ends the writes at that point; keys not yet reached keep the values
    // already stored in the file.
    try {
        // DLLembedded, JournalMode, ForceCreate, DefaultFolder, MemoDBGridCharsDisplay and
        // MemoDBGridMarker are only read at start and never written back here.
        ini.WriteBool("SQLite", "Unicode", settings.Unicode);
        // A name with a line break is refused by the file and keeps the stored one.
        if (connected)
            ini.WriteString("Data", "DatabaseFile", databaseName);
        ini.WriteInteger("SQL", "SQLtab", activeTab);
        ini.WriteBool("SQL", "ReqLive", reqLive);
        ini.WriteString("SQL", "FontName", settings.SQLFontName);
        ini.WriteInteger("SQL", "FontSize", settings.SQLFontSize);
        ini.WriteBool("Mode", "MemoDisplayLeading", settings.MemoDisplayLeading);
        ini.WriteBool("Mode", "ShowMemoDBGridMarker", settings.ShowMemoDBGridMarker);
        ini.WriteInteger("Mode", "MemoStringConvertSize", settings.MemoStringConvertSize);
    } catch (const Exception &) {
        // The settings are not worth a message at the end of the run.
    }
}

bool WriteDefaultIniFile(const QString &iniFilePath, const QString &applicationTitle)
{
    try {
        WriteFileAtomically(
            iniFilePath, EncodeText(DefaultIniFileText(applicationTitle), TextEncoding::Utf16LE));
        return true;
    } catch (const EFileError &) {
        return false;
    }
}
