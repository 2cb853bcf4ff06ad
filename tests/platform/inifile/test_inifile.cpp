/*
 * Tests ParseProfileInteger and TIniFile. Reading matches sections and keys regardless of case and
 * trims spaces around names and values. It strips one pair of matching quotes, takes the first of
 * duplicate keys, and ignores comment lines, lines before any section and lines without "=". It
 * also caps a value at 2047 characters. Writing rewrites only the line concerned, appends new keys
 * after their section's last entry and new sections at the end, and keeps the file's encoding and
 * line ends. It switches a Windows-1252 file to UTF-16 with a mark when a value does not fit and
 * refuses values with line breaks or NUL. A path that cannot be written throws EFileError.
 */
#include "platform/core/Exception.h"
#include "platform/inifile/IniFile.h"
#include "platform/text/TextCodec.h"
#include "support/TestFolder.h"
#include "support/TextBytes.h"

#include <QDir>

#include <gtest/gtest.h>

#include <climits>

TEST(ParseProfileInteger, DecimalAndHexadecimalForms)
{
    // Hexadecimal, after "0x", "0X" or "$", is read as an unsigned 32-bit value and reinterpreted,
    // so "$ffffffff" gives -1 and "0x80000000" gives INT_MIN. More than eight hex digits, decimals
    // outside int, surrounding spaces, fractions, doubled signs and non-ASCII digits give no
    // number.
    const struct
    {
        const char *text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {"0x1", 1},
        {"0X1f", 31},
        {"$FF", 255},
        {"$ffffffff", -1},
        {"0x80000000", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"0x123456789", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.5", std::nullopt},
        {"--1", std::nullopt},
        {"yes", std::nullopt},
        {"0xg", std::nullopt},
        {"\u0661", std::nullopt}, // Arabic-Indic digit one
    };
    // fromUtf8 turns the escaped Arabic-Indic digit into one non-ASCII character.
    for (const auto &c : cases)
        EXPECT_EQ(ParseProfileInteger(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(IniFileRead, NamesValuesQuotesAndDefaults)
{
    TestFolder folder;
    // The file mixes traps: a commented key, a key before any section, a section header padded
    // with spaces, mismatched and lone quotes, a line without "=" and a duplicated key.
    folder.write("a.ini", "; Comment = not a key\n"
                          "Loose = before any section\n"
                          "[SQLite]\n"
                          "  DLLembedded   =   0   \n"
                          "JournalMode=wal\n"
                          "  [ sql ]  \n"
                          "FontName = \"  spaced  \"\n"
                          "Single = '\xC2\xB7 '\n"
                          "Mixed = 'x\"\n"
                          "Lone = \"\n"
                          "Empty =\n"
                          "QuotedEmpty = \"\"\n"
                          "Inner = a = b\n"
                          "ReqLive\n"
                          ";Commented = 1\n"
                          "Dup = first\n"
                          "Dup = second\n"
                          "[Other]\n"
                          "Key = other\n");
    const TIniFile ini(folder.file("a.ini"));
    // A sentinel default, so that an absent key can be told from a present but empty one.
    const QString d = QStringLiteral("<default>");
    // Quotes come off only as a matching pair, keeping the spaces inside them. "'x\"" and a lone
    // quote stay as written, and only the first "=" splits, so "a = b" stays whole.
    const struct
    {
        const char *section;
        const char *key;
        QString value;
    } cases[] = {
        {"sqlite", "dllembedded", "0"},
        {"SQLite", "JOURNALMODE", "wal"},
        {"SQL", "FontName", "  spaced  "},
        {"SQL", "Single", QStringLiteral("\u00B7 ")},
        {"SQL", "Mixed", "'x\""},
        {"SQL", "Lone", "\""},
        {"SQL", "Empty", ""}, // present and empty: not the default
        {"SQL", "QuotedEmpty", ""},
        {"SQL", "Inner", "a = b"},
        {"SQL", "ReqLive", d}, // a line without "=" gives nothing
        {"SQL", "Commented", d},
        {"SQL", ";Commented", d},
        {"SQL", "Dup", "first"},
        {"SQL", "Key", d}, // belongs to [Other]
        {"Other", "Key", "other"},
        {"", "Loose", d},
        {"Missing", "Key", d},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, d), c.value) << c.section << "/" << c.key;

    EXPECT_EQ(TIniFile(folder.file("none.ini")).ReadString("SQL", "FontName", d), d);
    // A path that is a directory reads like a missing file: the default, and no exception.
    EXPECT_EQ(TIniFile(folder.path()).ReadString("SQL", "FontName", d), d); // a directory
}

TEST(IniFileRead, IntegersAndBooleans)
{
    TestFolder folder;
    folder.write("a.ini", "[SQL]\nSQLtab = 0x1\nHex = $1F\nNeg = -3\nLetters = abc\nEmpty =\n"
                          "Yes = yes\nTwo = 2\nZero = 0\nQuoted = '12'\n");
    const TIniFile ini(folder.file("a.ini"));
    // "0x1" gives 1 and "$1F" gives 31. The quoted "'12'" gives 12, so quotes come off before
    // parsing. Letters or an empty value give the default, 7.
    EXPECT_EQ(ini.ReadInteger("SQL", "SQLtab", 7), 1);
    EXPECT_EQ(ini.ReadInteger("SQL", "Hex", 7), 31);
    EXPECT_EQ(ini.ReadInteger("SQL", "Neg", 7), -3);
    EXPECT_EQ(ini.ReadInteger("SQL", "Letters", 7), 7);
    EXPECT_EQ(ini.ReadInteger("SQL", "Empty", 7), 7);
    EXPECT_EQ(ini.ReadInteger("SQL", "Quoted", 7), 12);
    EXPECT_EQ(ini.ReadInteger("SQL", "Absent", 7), 7);
    // "yes" is not a number, so ReadBool returns whatever default it is given. Any nonzero number,
    // as 2, is true.
    EXPECT_FALSE(ini.ReadBool("SQL", "Yes", false));
    EXPECT_TRUE(ini.ReadBool("SQL", "Yes", true));
    EXPECT_TRUE(ini.ReadBool("SQL", "Two", false));
    EXPECT_FALSE(ini.ReadBool("SQL", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("SQL", "Absent", true));
}

TEST(IniFileRead, AtMost2047CharactersOfAValue)
{
    TestFolder folder;
    // 3000 quoted x's come back as exactly 2047 x's, without quotes.
    folder.write("a.ini", "[Data]\nDatabaseFile = \"" + QByteArray(3000, 'x') + "\"\n");
    EXPECT_EQ(TIniFile(folder.file("a.ini")).ReadString("Data", "DatabaseFile", ""),
              QString(2047, u'x'));
}

// Writes change only their own line, keep the file's encoding and line ends,
// add a key after its section's last entry and a section at the end.
TEST(IniFileWrite, InPlaceInUtf16WithCrLf)
{
    TestFolder folder;
    const QString before = QStringLiteral(";* head\r\n"
                                          "\r\n"
                                          "[SQL]\r\n"
                                          "SQLtab = 0\r\n"
                                          "ReqLive\r\n"
                                          "\r\n"
                                          "; tail of SQL\r\n"
                                          "[Mode]\r\n"
                                          "Marker = '\u00B7 '\r\n"
                                          "\r\n"
                                          ";End");
    // The file is written in UTF-16 LE with CRLF line ends. The expected result below keeps both,
    // the comments, the blank lines and the ";End" line.
    folder.write("a.ini", EncodeText(before, TextEncoding::Utf16LE));
    TIniFile ini(folder.file("a.ini"));
    // Section and key match regardless of case. The line is rewritten as "SQLTAB=3", with the key
    // as the call spells it and no spaces around "=".
    EXPECT_TRUE(ini.WriteString("sql", "SQLTAB", "3"));
    // FontSize is new: it goes after ReqLive, the section's last entry even though it has no "=",
    // and before the blank line and comment that follow.
    ini.WriteInteger("SQL", "FontSize", 10);
    // A bool is written as 1, after Marker in [Mode].
    ini.WriteBool("Mode", "ShowMemoDBGridMarker", true);
    // [Data] does not exist yet: it is appended after ";End", which first gets the CRLF it lacked.
    ini.WriteString("Data", "DatabaseFile", QStringLiteral("/home/\u00E9/x.db3"));

    const QString after = QStringLiteral(";* head\r\n"
                                         "\r\n"
                                         "[SQL]\r\n"
                                         "SQLTAB=3\r\n"
                                         "ReqLive\r\n"
                                         "FontSize=10\r\n"
                                         "\r\n"
                                         "; tail of SQL\r\n"
                                         "[Mode]\r\n"
                                         "Marker = '\u00B7 '\r\n"
                                         "ShowMemoDBGridMarker=1\r\n"
                                         "\r\n"
                                         ";End\r\n"
                                         "[Data]\r\n"
                                         "DatabaseFile=/home/\u00E9/x.db3\r\n");
    EXPECT_EQ(folder.read("a.ini"), EncodeText(after, TextEncoding::Utf16LE));
    // A read through the same object sees the value just written.
    EXPECT_EQ(ini.ReadInteger("SQL", "SQLtab", 0), 3);
}

TEST(IniFileWrite, KeepsEachEncodingAndLineEnd)
{
    const struct
    {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"UTF-16 BE", EncodeText("[A]\nk=1\n", TextEncoding::Utf16BE),
         EncodeText(QStringLiteral("[A]\nk=\u00E9\n"), TextEncoding::Utf16BE)},
        {"UTF-8 BOM", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "\xEF\xBB\xBF[A]\r\nk=\xC3\xA9\r\n"},
        {"UTF-8", "[A]\nk=1\n", "[A]\nk=\xC3\xA9\n"},
        {"1252", "; \xB7\n[A]\nk=1", "; \xB7\n[A]\nk=\xE9"},
        {"last line without end", "[A]\r\nj=1", "[A]\r\nj=1\r\nk=\xC3\xA9\r\n"},
        {"new file", QByteArray(), "[A]\r\nk=\xC3\xA9\r\n"},
    };
    for (const auto &c : cases) {
        TestFolder folder;
        // Only the "new file" case has a null array; no file is written, so the write creates it
        // as UTF-8 with CRLF line ends.
        if (!c.before.isNull())
            folder.write("a.ini", c.before);
        TIniFile(folder.file("a.ini")).WriteString("A", "k", QStringLiteral("\u00E9"));
        EXPECT_EQ(folder.read("a.ini"), c.after) << c.name;
    }
}

// Windows-1252 has no Cyrillic: writing the name as it stands would store
// "???" and the next start would open another file. The file becomes UTF-16
// with its mark instead, every other line, comment and line end as it was.
TEST(IniFileWrite, AValueTheCodePageCannotHoldTurnsTheFileIntoUtf16)
{
    TestFolder folder;
    // \xE9 and \x80 are Windows-1252 bytes that make the file invalid as UTF-8. They are decoded
    // as U+00E9 and U+20AC, as the expected result shows.
    const QByteArray before = "; Caf\xE9 \x80\r\n"
                              "\r\n"
                              "[Data]\r\n"
                              "DefaultFolder = '.\\Data'\r\n"
                              "DatabaseFile = old.db3\r\n"
                              "\r\n"
                              ";End\r\n";
    ASSERT_EQ(DecodeText(before), DecodeWindows1252(before)); // not valid UTF-8
    folder.write("a.ini", before);
    TIniFile ini(folder.file("a.ini"));
    const QString name = QStringLiteral("/w/\u0416\u0443\u043A.db3");
    // The write succeeds rather than being refused: the whole file is re-encoded.
    EXPECT_TRUE(ini.WriteString("Data", "DatabaseFile", name));

    const QString after = QStringLiteral("; Caf\u00E9 \u20AC\r\n"
                                         "\r\n"
                                         "[Data]\r\n"
                                         "DefaultFolder = '.\\Data'\r\n"
                                         "DatabaseFile=/w/\u0416\u0443\u043A.db3\r\n"
                                         "\r\n"
                                         ";End\r\n");
    EXPECT_EQ(folder.read("a.ini"), Utf16WithBom(after, false));
    EXPECT_EQ(ini.ReadString("Data", "DatabaseFile", ""), name);

    // From now on the file stays UTF-16, also for values 1252 could hold.
    ini.WriteInteger("SQL", "SQLtab", 2);
    EXPECT_EQ(folder.read("a.ini"), Utf16WithBom(after + "[SQL]\r\nSQLtab=2\r\n", false));
}

// Such a value would end its line early and put lines into the file that the
// next read takes as entries: it is refused and the key keeps its value.
TEST(IniFileWrite, RefusesValuesWithLineBreaksOrNul)
{
    TestFolder folder;
    folder.write("a.ini", "[Data]\r\nDatabaseFile=/old.db3\r\n");
    TIniFile ini(folder.file("a.ini"));
    // A CRLF that smuggles in a section, a bare LF, a bare CR and a NUL are each refused, for an
    // existing key and for a new section alike.
    for (const QString &value :
         {QStringLiteral("/x\r\n[SQLite]\r\nDLLembedded=0.db3"), QStringLiteral("/x\n.db3"),
          QStringLiteral("/x\r.db3"), QStringLiteral("/x") + QChar(0) + QStringLiteral(".db3")}) {
        EXPECT_FALSE(ini.WriteString("Data", "DatabaseFile", value));
        EXPECT_FALSE(ini.WriteString("New", "Key", value));
    }
    EXPECT_EQ(folder.read("a.ini"), QByteArray("[Data]\r\nDatabaseFile=/old.db3\r\n"));
}

TEST(IniFileWrite, AFileThatCannotBeWrittenThrows)
{
    TestFolder folder;
    // dir.ini is a directory, and plain/a.ini would need a directory where a regular file stands.
    // String and integer writes to either throw EFileError.
    QDir(folder.path()).mkdir("dir.ini");
    folder.write("plain", "x");
    for (const QString &path : {folder.file("dir.ini"), folder.file("plain/a.ini")}) {
        TIniFile ini(path);
        EXPECT_THROW(ini.WriteString("SQL", "SQLtab", "1"), EFileError) << path.toStdString();
        EXPECT_THROW(ini.WriteInteger("SQL", "SQLtab", 1), EFileError) << path.toStdString();
    }
    // The failed writes left the file that blocked the path untouched.
    EXPECT_EQ(folder.read("plain"), QByteArray("x"));
}
