/*
 * Tests the INI side of the settings. WriteDefaultIniFile creates the first-start file as UTF-16
 * LE with a byte-order mark and CR LF endings. LoadIniSettings fills MainSettings and returns the
 * SQLtab and ReqLive control values separately. SaveIniSettings writes a fixed set of keys back at
 * close. The tests chain these as the program does: write the default, load it, save over it, load
 * again; helpers build expected bytes by hand, and FailingIniFile makes writes throw from a chosen
 * key on.
 */
#include "platform/core/Exception.h"
#include "platform/inifile/IniFile.h"
#include "shell/Settings.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString Title = QStringLiteral("SQLite-Corvanedb");
// This is the header rule of the default file; its length of 50 is checked before the byte
// comparison, so a wrong count shows as a clear failure.
const QString Stars = QStringLiteral(";*************************************************");

// UTF-16 LE with its mark, every line ending CR LF; written out here by hand so
// that the test does not lean on the codec it checks.
QByteArray Utf16LeLines(const QStringList &lines)
{
    // The mark FF FE comes first, then each UTF-16 unit low byte first, so 'A' (0x41) becomes 41
    // 00 and the appended CR LF becomes 0D 00 0A 00.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString &line : lines) {
        for (QChar c : line + "\r\n") {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    return bytes;
}

// Asserts the mark and decodes the rest as UTF-16; the byte count minus two is halved, so an odd
// trailing byte would be dropped.
QString Text(const TestFolder &folder, const QString &name)
{
    const QByteArray bytes = folder.read(name);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// Returns the settings as they stand before any INI file is read, with DatabaseFile already
// "SQLite-Corvanedb.db3" from the program path.
MainSettings Initial()
{
    ProgramInfo info;
    MainSettings settings;
    MainViewState view;
    InitMainUnitDefaults("/p/SQLite-Corvanedb", info, settings, view);
    return settings;
}

} // namespace

TEST(WriteDefaultIniFile, ExactBytes)
{
    TestFolder folder;
    ASSERT_TRUE(WriteDefaultIniFile(folder.file("a.ini"), Title));
    const QByteArray bytes = folder.read("a.ini");

    // The third line is ours; it must be a comment.
    const QString text = Text(folder, "a.ini");
    // The third header line is not pinned, so it is taken from the file, checked only for its ";*"
    // start, and reused in the full expectation.
    const QString third = text.split("\r\n").value(2);
    EXPECT_TRUE(third.startsWith(";*")) << third.toStdString();

    EXPECT_EQ(Stars.size(), 50);
    // [Mode] holds a bare ReqLive with no equals sign, and the marker is quoted so that its
    // trailing blank survives a read.
    const QStringList lines = {Stars,
                               ";* Initialization (INI-)file for SQLite-Corvanedb",
                               third,
                               Stars,
                               "",
                               "[SQLite]",
                               "DLLembedded = 1",
                               "JournalMode = WAL",
                               "Unicode = 0",
                               "ForceCreate = 1",
                               "",
                               "[Data]",
                               "DefaultFolder = '.\\Data'",
                               "DatabaseFile = ",
                               "",
                               "[SQL]",
                               "SQLtab = 0",
                               "ReqLive = 1",
                               "",
                               "[Mode]",
                               "ReqLive",
                               "MemoDisplayLeading = 1",
                               QStringLiteral("MemoDBGridMarker = '\u00B7 '"),
                               "MemoDBGridCharsDisplay = 10",
                               "",
                               ";End"};
    // Compares the whole file, so the mark, every CR LF and the blanks around each equals sign
    // must match exactly.
    EXPECT_EQ(bytes, Utf16LeLines(lines));
    // The middle dot is one UTF-16 unit: B7 00.
    EXPECT_TRUE(bytes.contains(QByteArray("'\0\xB7\0 \0'\0", 8)));
}

// What the default file gives at the next start; the four keys it lacks take
// their defaults, the bare "ReqLive" in [Mode] is read by nothing.
TEST(WriteDefaultIniFile, ReadsBackAsTheSettingsOfTheSecondStart)
{
    TestFolder folder;
    ASSERT_TRUE(WriteDefaultIniFile(folder.file("a.ini"), Title));
    MainSettings settings = Initial();
    const IniControlValues controls = LoadIniSettings(folder.file("a.ini"), settings);
    EXPECT_TRUE(settings.DLLembedded);
    EXPECT_EQ(settings.JournalMode, "WAL");
    EXPECT_FALSE(settings.Unicode);
    EXPECT_TRUE(settings.ForceCreate);
    EXPECT_EQ(settings.DefaultFolder, ".\\Data");
    EXPECT_EQ(settings.DatabaseFile, "");
    EXPECT_EQ(controls.SQLtab, 0);
    EXPECT_TRUE(controls.ReqLive);
    EXPECT_EQ(settings.SQLFontName, "Courier New");
    // The file has no FontSize key, so the load's default of 8 replaces the 10 that
    // InitMainUnitDefaults put in the field.
    EXPECT_EQ(settings.SQLFontSize, 8);
    EXPECT_TRUE(settings.MemoDisplayLeading);
    EXPECT_TRUE(settings.ShowMemoDBGridMarker);
    EXPECT_EQ(settings.MemoDBGridCharsDisplay, 10);
    EXPECT_EQ(settings.MemoDBGridMarker, QStringLiteral("\u00B7 "));
    EXPECT_EQ(settings.MemoStringConvertSize, 8);
}

// Covers three failures: a directory stands at the path, the parent folder is missing, or writes
// are cut off at 512 bytes. Each returns false, and the final listing shows none left a file or
// folder behind.
TEST(WriteDefaultIniFile, AFailureIsReportedAndWritesNothing)
{
    TestFolder folder;
    QDir(folder.path()).mkdir("dir.ini");
    EXPECT_FALSE(WriteDefaultIniFile(folder.file("dir.ini"), Title));
    EXPECT_FALSE(WriteDefaultIniFile(folder.file("missing/a.ini"), Title));
    EXPECT_FALSE(folder.exists("missing"));
    // A full disk: no cut-off file that the next start would read as its own.
    {
        const FileSizeLimit fullDisk(512);
        EXPECT_FALSE(WriteDefaultIniFile(folder.file("full.ini"), Title));
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"dir.ini"});
}

// The first close edits the default file in place: comments, blank lines and
// the bare "ReqLive" stay, four keys are replaced and four added.
TEST(SaveIniSettings, FirstCloseEditsTheDefaultFileInPlace)
{
    TestFolder folder;
    const QString ini = folder.file("a.ini");
    ASSERT_TRUE(WriteDefaultIniFile(ini, Title));
    const QString third = Text(folder, "a.ini").split("\r\n").value(2);

    MainSettings settings = Initial();
    LoadIniSettings(ini, settings); // the second start reads the file
    settings.Unicode = true;
    settings.MemoDisplayLeading = false;
    settings.SQLFontName = "lucida console";
    settings.SQLFontSize = 12;
    // Passing true lets the database path be written, 4 and false become SQLtab and ReqLive, and
    // "40" is the memo convert size text. Existing keys are replaced on their own line as
    // Key=value without blanks, and missing ones are appended at the end of their section. Keys
    // the save does not write, such as DLLembedded, keep their spacing.
    SaveIniSettings(ini, settings, true, "/data/x.db3", 4, false, "40");

    // The save also stores the parsed edit text in the settings record, not only in the file.
    EXPECT_EQ(settings.MemoStringConvertSize, 40);
    const QStringList lines = {Stars,
                               ";* Initialization (INI-)file for SQLite-Corvanedb",
                               third,
                               Stars,
                               "",
                               "[SQLite]",
                               "DLLembedded = 1",
                               "JournalMode = WAL",
                               "Unicode=1",
                               "ForceCreate = 1",
                               "",
                               "[Data]",
                               "DefaultFolder = '.\\Data'",
                               "DatabaseFile=/data/x.db3",
                               "",
                               "[SQL]",
                               "SQLtab=4",
                               "ReqLive=0",
                               "FontName=lucida console",
                               "FontSize=12",
                               "",
                               "[Mode]",
                               "ReqLive",
                               "MemoDisplayLeading=0",
                               QStringLiteral("MemoDBGridMarker = '\u00B7 '"),
                               "MemoDBGridCharsDisplay = 10",
                               "ShowMemoDBGridMarker=1",
                               "MemoStringConvertSize=40",
                               "",
                               ";End"};
    EXPECT_EQ(folder.read("a.ini"), Utf16LeLines(lines));

    MainSettings next = Initial();
    const IniControlValues controls = LoadIniSettings(ini, next);
    EXPECT_TRUE(next.Unicode);
    EXPECT_EQ(next.DatabaseFile, "/data/x.db3");
    EXPECT_EQ(controls.SQLtab, 4);
    EXPECT_FALSE(controls.ReqLive);
    EXPECT_EQ(next.SQLFontName, "lucida console");
    EXPECT_EQ(next.SQLFontSize, 12);
    EXPECT_FALSE(next.MemoDisplayLeading);
    EXPECT_EQ(next.MemoStringConvertSize, 40);
    EXPECT_EQ(next.DefaultFolder, ".\\Data");
    EXPECT_EQ(next.MemoDBGridCharsDisplay, 10);
}

TEST(SaveIniSettings, WithoutAConnectionTheStoredDatabaseStays)
{
    TestFolder folder;
    const QString ini = folder.file("a.ini");
    ASSERT_TRUE(WriteDefaultIniFile(ini, Title));
    MainSettings settings = Initial();
    // With false, the path argument is ignored and the existing empty DatabaseFile line keeps its
    // original spacing.
    SaveIniSettings(ini, settings, false, "/ignored.db3", 1, true, "");
    EXPECT_TRUE(Text(folder, "a.ini").contains("\r\nDatabaseFile = \r\n"));
    MainSettings next = Initial();
    EXPECT_EQ(LoadIniSettings(ini, next).SQLtab, 1);
    EXPECT_EQ(next.DatabaseFile, ""); // present and empty: not the program-named default
}

TEST(SaveIniSettings, MemoConvertSizeFromTheEditText)
{
    const struct
    {
        const char *edit;
        int size;
    } cases[] = {{"", 0}, {"abc", 0}, {"12", 12}, {"0x10", 16}, {"$20", 32}, {"7 ", 0}};
    for (const auto &c : cases) {
        TestFolder folder;
        MainSettings settings = Initial();
        settings.MemoStringConvertSize = 99;
        // No file exists in the fresh folder, so the save creates it and the reload reads the
        // value back from it.
        SaveIniSettings(folder.file("a.ini"), settings, false, "", 0, false, c.edit);
        EXPECT_EQ(settings.MemoStringConvertSize, c.size) << c.edit;
        MainSettings next = Initial();
        LoadIniSettings(folder.file("a.ini"), next);
        EXPECT_EQ(next.MemoStringConvertSize, c.size) << c.edit;
    }
}

// A Linux file name may hold a line break: written as it stands it would add
// lines that the next start reads as settings. It is not written, the stored
// name stays, and the keys after it are still written.
TEST(SaveIniSettings, ADatabaseNameWithALineBreakIsNotWritten)
{
    TestFolder folder;
    const QString ini = folder.file("a.ini");
    folder.write("a.ini", "[Data]\r\nDatabaseFile=/old.db3\r\n");
    MainSettings settings = Initial();
    settings.Unicode = true;
    // The path carries CR LF and a [SQLite] section setting DLLembedded=0. The checks below find
    // DLLembedded still true and the keys written before and after DatabaseFile in place.
    SaveIniSettings(ini, settings, true, "/tmp/x\r\n[SQLite]\r\nDLLembedded=0\r\n.db3", 3, true,
                    "5");

    MainSettings next = Initial();
    const IniControlValues controls = LoadIniSettings(ini, next);
    EXPECT_EQ(next.DatabaseFile, "/old.db3");
    EXPECT_TRUE(next.DLLembedded);
    EXPECT_TRUE(next.Unicode);
    EXPECT_EQ(controls.SQLtab, 3);
    EXPECT_TRUE(controls.ReqLive);
    EXPECT_EQ(next.MemoStringConvertSize, 5);
}

namespace {

// A profile file whose writes start failing at one key, as a file made
// read-only during the run would.
class FailingIniFile : public TIniFile
{
public:
    FailingIniFile(const QString &path, QString failAt) : TIniFile(path), m_failAt(failAt) {}
    bool WriteString(const QString &section, const QString &key, const QString &value) override
    {
        // Once the named key is reached the flag stays set, so every later key also throws, like a
        // file that stays read-only.
        if (key == m_failAt)
            m_failing = true;
        if (m_failing)
            throw EFileError("Cannot create file \"" + FileName() + "\". Permission denied");
        return TIniFile::WriteString(section, key, value);
    }

private:
    QString m_failAt;
    bool m_failing = false;
};

} // namespace

TEST(SaveIniSettings, TheFirstFailingWriteEndsTheBlockSilently)
{
    TestFolder folder;
    const QString ini = folder.file("a.ini");
    MainSettings settings = Initial();
    settings.Unicode = true;
    FailingIniFile file(ini, "ReqLive");
    // The file object is passed directly; the EFileError ends the save without escaping it, and no
    // key after ReqLive is written.
    EXPECT_NO_THROW(SaveIniSettings(file, settings, true, "/x.db3", 2, true, "9"));
    // The memo size parsed from "9" reaches the record even though the writes failed.
    EXPECT_EQ(settings.MemoStringConvertSize, 9);
    // The file holds only Unicode, DatabaseFile and SQLtab, the keys the save writes before
    // ReqLive, with no mark and sections in write order.
    EXPECT_EQ(folder.read("a.ini"),
              QByteArray("[SQLite]\r\nUnicode=1\r\n[Data]\r\nDatabaseFile=/x.db3\r\n"
                         "[SQL]\r\nSQLtab=2\r\n"));
}

// A directory stands at the INI path: the save neither throws nor writes into it, and the record
// still takes the memo size.
TEST(SaveIniSettings, AFileThatCannotBeWrittenIsSkippedSilently)
{
    TestFolder folder;
    QDir(folder.path()).mkdir("dir.ini");
    MainSettings settings = Initial();
    EXPECT_NO_THROW(
        SaveIniSettings(folder.file("dir.ini"), settings, true, "/x.db3", 2, true, "9"));
    EXPECT_EQ(settings.MemoStringConvertSize, 9);
    EXPECT_TRUE(QDir(folder.file("dir.ini")).isEmpty());
}

TEST(LoadIniSettings, WithoutAFileEveryKeyTakesItsDefault)
{
    TestFolder folder;
    MainSettings settings = Initial();
    settings.ForceCreate = false; // these three default to the field's value
    settings.DefaultFolder = "/kept";
    settings.MemoDBGridCharsDisplay = 33;
    settings.MemoDBGridMarker = "kept";
    settings.ShowMemoDBGridMarker = false;
    // No file exists at this path; the load falls back to defaults and, as the last check shows,
    // does not create the file.
    const IniControlValues controls = LoadIniSettings(folder.file("none.ini"), settings);
    EXPECT_TRUE(settings.DLLembedded);
    EXPECT_EQ(settings.JournalMode, "WAL");
    EXPECT_FALSE(settings.Unicode);
    EXPECT_FALSE(settings.ForceCreate);
    EXPECT_EQ(settings.DefaultFolder, "/kept");
    // A missing DatabaseFile key leaves the program-named database name that Initial() set.
    EXPECT_EQ(settings.DatabaseFile, "SQLite-Corvanedb.db3");
    EXPECT_EQ(controls.SQLtab, 0);
    EXPECT_FALSE(controls.ReqLive);
    EXPECT_EQ(settings.SQLFontName, "Courier New");
    EXPECT_EQ(settings.SQLFontSize, 8); // the file's default, not the field's 10
    EXPECT_FALSE(settings.MemoDisplayLeading);
    EXPECT_TRUE(settings.ShowMemoDBGridMarker);
    EXPECT_EQ(settings.MemoDBGridCharsDisplay, 33);
    EXPECT_EQ(settings.MemoDBGridMarker, "kept");
    EXPECT_EQ(settings.MemoStringConvertSize, 8);
    EXPECT_FALSE(folder.exists("none.ini"));
}

TEST(LoadIniSettings, SQLFontRules)
{
    // A name is kept, with its own case, only when it matches Courier New or Lucida Console
    // ignoring ASCII case; anything else, including an empty value, becomes Courier New. The rows
    // take sizes 10 and 12 (0x0C included) and turn 14, 9 and a non-number into 8. Each row uses
    // bare LF endings and no mark.
    const struct
    {
        const char *lines;
        const char *name;
        int size;
    } cases[] = {
        {"", "Courier New", 8},
        {"FontName = lucida console\nFontSize = 14\n", "lucida console", 8},
        {"FontName = COURIER NEW\nFontSize = 12\n", "COURIER NEW", 12},
        {"FontName = Lucida Console\nFontSize = 10\n", "Lucida Console", 10},
        {"FontName = Arial\nFontSize = 10\n", "Courier New", 10},
        {"FontName = 'Courier New '\nFontSize = abc\n", "Courier New", 8},
        {"FontName =\nFontSize = 9\n", "Courier New", 8},
        // Only ASCII letters are folded: a dotless i is not an I.
        {"FontName = lucida console\xC4\xB1\nFontSize = 0x0C\n", "Courier New", 12},
    };
    for (const auto &c : cases) {
        TestFolder folder;
        folder.write("a.ini", QByteArray("[SQL]\n") + c.lines);
        MainSettings settings = Initial();
        LoadIniSettings(folder.file("a.ini"), settings);
        EXPECT_EQ(settings.SQLFontName, c.name) << c.lines;
        EXPECT_EQ(settings.SQLFontSize, c.size) << c.lines;
    }
}

// Section and key names match regardless of case. ReqLive reads "yes" as false and "2" as true,
// SQLtab reads 0x1 as 1, and a negative char count is kept as it stands.
TEST(LoadIniSettings, ValueForms)
{
    TestFolder folder;
    folder.write("a.ini", "[sqlite]\njournalmode = wal\ndllembedded = 0\n"
                          "[SQL]\nReqLive = yes\nSQLtab = 0x1\n"
                          "[Mode]\nMemoDBGridMarker = \xC2\xB7 \nMemoDBGridCharsDisplay = -3\n");
    MainSettings settings = Initial();
    IniControlValues controls = LoadIniSettings(folder.file("a.ini"), settings);
    EXPECT_EQ(settings.JournalMode, "wal"); // upper-cased only when the connection is set up
    EXPECT_FALSE(settings.DLLembedded);
    EXPECT_FALSE(controls.ReqLive);
    EXPECT_EQ(controls.SQLtab, 1);
    EXPECT_EQ(settings.MemoDBGridMarker, QStringLiteral("\u00B7")); // unquoted: the blank is lost
    EXPECT_EQ(settings.MemoDBGridCharsDisplay, -3);

    folder.write("a.ini", "[SQL]\nReqLive = 2\n");
    controls = LoadIniSettings(folder.file("a.ini"), settings);
    EXPECT_TRUE(controls.ReqLive);
}
