#include "support/TextBytes.h"
#include "support/MainWindowFixture.h"

#include "platform/inifile/IniFile.h"
#include "platform/ui/Memo.h"
#include "workbench/SqlTabNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

QString TabFile(int index)
{
    return "prog/SQLtabs/" + SQLTabFileName("SQLite-Corvanedb", index);
}

TMemo *Memo(TfrmCorvanemain &w, int index)
{
    return index < 8 ? w.mmoSQLStatement[size_t(index)] : w.mmoSQLRepos;
}

} // namespace

using SqlTabFiles = MainWindowFixture;

TEST_F(SqlTabFiles, FirstRunShowsTheInitialTextsAndClosingWritesExactlyTheNineFiles)
{
    TfrmCorvanemain &w = Start();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Memo(w, i)->Text(), QString("SQLStatement%1").arg(i + 1));
    EXPECT_EQ(w.mmoSQLRepos->Text(), "SQLRepository");

    ASSERT_TRUE(Close());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    const QStringList names =
        QDir(folder.file("prog/SQLtabs"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(names, QStringList({"SQLite-Corvanedb-1.sql", "SQLite-Corvanedb-2.sql",
                                  "SQLite-Corvanedb-3.sql", "SQLite-Corvanedb-4.sql",
                                  "SQLite-Corvanedb-5.sql", "SQLite-Corvanedb-6.sql",
                                  "SQLite-Corvanedb-7.sql", "SQLite-Corvanedb-8.sql",
                                  "SQLite-CorvanedbRepository.sql"}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(folder.read(TabFile(i)),
                  Bom + QByteArray("SQLStatement") + QByteArray::number(i + 1));
    EXPECT_EQ(folder.read(TabFile(8)), Bom + "SQLRepository");
}

TEST_F(SqlTabFiles, ReadsEachEncodingAndKeepsTheBytesOfTabsLeftUnchanged)
{
    const struct
    {
        int tab;
        QByteArray bytes; // on disk before the start, and after the close
        QString text;     // in the memo
    } cases[] = {
        {0, Utf16WithBom("SELECT 'ä';\nSELECT 2;\n", false), "SELECT 'ä';\r\nSELECT 2;\r\n"},
        {1, Utf16WithBom("a\r\nb €", true), "a\r\nb €"},
        {2, Bom + "x\ry\r\n", "x\r\ny\r\n"},
        {3, "caf\xC3\xA9", "café"},   // no mark, valid UTF-8
        {4, "caf\xE9\n", "café\r\n"}, // no mark, not UTF-8: Windows-1252
        {5, "", ""},                  // empty file: empty memo
        {6, QByteArray("S\0E\0L\0", 6), QString("S") + QChar(0) + "E" + QChar(0) + "L" + QChar(0)},
        {7, "a\x81\x8D\x90\x9D", "a\u0081\u008D\u0090\u009D"}, // bytes 1252 leaves undefined
        {8, Bom + "ok \xC3(", "ok \uFFFD("}, // damaged UTF-8 shows a replacement character
    };
    for (const auto &c : cases)
        folder.write(TabFile(c.tab), c.bytes);

    TfrmCorvanemain &w = Start();
    for (const auto &c : cases)
        EXPECT_EQ(Memo(w, c.tab)->Text(), c.text) << c.tab;

    // Writing them again would turn their bytes into UTF-8 with a mark: the
    // other editor's encoding, line ends and damaged bytes would be lost.
    ASSERT_TRUE(Close());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(folder.read(TabFile(c.tab)), c.bytes) << c.tab;
}

TEST_F(SqlTabFiles, AChangedTabIsWrittenAsUtf8WithBomAndCrLf)
{
    const struct
    {
        int tab;
        QByteArray bytes; // on disk before the start
        QString text;     // in the memo before the change
    } cases[] = {
        {0, Utf16WithBom("SELECT 'ä';\nSELECT 2;\n", false), "SELECT 'ä';\r\nSELECT 2;\r\n"},
        {1, Utf16WithBom("a\r\nb €", true), "a\r\nb €"},
        {4, "caf\xE9\n", "café\r\n"},
        {8, Bom + "ok \xC3(", "ok \uFFFD("},
    };
    for (const auto &c : cases)
        folder.write(TabFile(c.tab), c.bytes);
    TfrmCorvanemain &w = Start();
    for (const auto &c : cases) {
        ASSERT_EQ(Memo(w, c.tab)->Text(), c.text) << c.tab;
        typeSql(c.tab, c.text + "--");
    }

    ASSERT_TRUE(Close());
    for (const auto &c : cases)
        EXPECT_EQ(folder.read(TabFile(c.tab)), Bom + (c.text + "--").toUtf8()) << c.tab;
}

TEST_F(SqlTabFiles, TypedTextIsWrittenAsItStandsWithNoBreakAdded)
{
    Start();
    typeSql(0, "");
    typeSql(1, "SELECT 1;\r\n\r\n");
    typeSql(8, "kept\xC2\xA0text");
    ASSERT_TRUE(Close());
    EXPECT_EQ(folder.read(TabFile(0)), Bom);
    EXPECT_EQ(folder.read(TabFile(1)), Bom + "SELECT 1;\r\n\r\n");
    EXPECT_EQ(folder.read(TabFile(8)), Bom + "kept\xC2\xA0text");
}

// One file that cannot be written must not cost the SQL of the tabs after it.
TEST_F(SqlTabFiles, TabFilesThatCannotBeWrittenAreNamedInOneBoxAndTheOthersAreWritten)
{
    ASSERT_TRUE(QDir().mkpath(folder.file(TabFile(2))));
    ASSERT_TRUE(QDir().mkpath(folder.file(TabFile(6))));
    // Older files in another encoding: re-written ones would change bytes.
    for (int i : {3, 4, 5, 7, 8})
        folder.write(TabFile(i), Utf16WithBom(QString("old %1").arg(i), false));
    Start();
    for (int i = 0; i < 8; ++i) {
        if (i != 4)
            typeSql(i, QString("tab %1").arg(i + 1));
    }
    ASSERT_TRUE(dialogs.shown.isEmpty());

    ASSERT_TRUE(Close());
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    const auto &box = dialogs.shown[0];
    EXPECT_EQ(box.type, TMsgDlgType::mtError);
    EXPECT_EQ(box.buttons, TMsgDlgButtons(mbOK));
    EXPECT_TRUE(box.text.startsWith("Error on saving SQL:\r\n")) << box.text.toStdString();
    // Both failed alike: the folder once, the reason once, then their names.
    EXPECT_EQ(box.text.count(folder.file("prog/SQLtabs")), 1) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(":\r\n" + SQLTabFileName("SQLite-Corvanedb", 2) + ", " +
                                  SQLTabFileName("SQLite-Corvanedb", 6)))
        << box.text.toStdString();
    EXPECT_EQ(box.text.count("\r\n"), 3) << box.text.toStdString();

    for (int i : {0, 1, 3, 5, 7})
        EXPECT_EQ(folder.read(TabFile(i)), Bom + QByteArray("tab ") + QByteArray::number(i + 1))
            << i;
    for (int i : {4, 8})
        EXPECT_EQ(folder.read(TabFile(i)), Utf16WithBom(QString("old %1").arg(i), false)) << i;
    // No half-written file is left beside them.
    EXPECT_EQ(QDir(folder.file("prog/SQLtabs")).entryList(QDir::Files | QDir::Hidden).size(), 7);

    // The settings were still saved.
    TIniFile ini(iniPath());
    EXPECT_EQ(ini.ReadInteger("SQL", "SQLtab", -1), 7);
}

TEST_F(SqlTabFiles, AFileThatCouldNotBeReadIsNotReplacedByTheInitialText)
{
    // A regular file whose reading fails, also for root.
    ASSERT_TRUE(QDir().mkpath(folder.file("prog/SQLtabs")));
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.file(TabFile(4))));
    folder.write(TabFile(5), Bom + "six");
    TfrmCorvanemain &w = Start();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(Memo(w, 4)->Text(), "SQLStatement5");
    EXPECT_EQ(Memo(w, 5)->Text(), "six");

    ASSERT_TRUE(Close());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(QFileInfo(folder.file(TabFile(4))).symLinkTarget(), "/proc/self/mem");
    // The files after it are written as usual.
    EXPECT_EQ(folder.read(TabFile(5)), Bom + "six");
    EXPECT_EQ(folder.read(TabFile(8)), Bom + "SQLRepository");
}

TEST_F(SqlTabFiles, ATabWhoseFileCouldNotBeReadIsWrittenOnceTheUserChangedIt)
{
    ASSERT_TRUE(QDir().mkpath(folder.file("prog/SQLtabs")));
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.file(TabFile(4))));
    Start();
    typeSql(4, "new text");
    ASSERT_TRUE(Close());
    // The attempt is made: writing through that link fails, as any write would.
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Error on saving SQL:\r\n"));
    // The tab after it is still written.
    EXPECT_EQ(folder.read(TabFile(5)), Bom + "SQLStatement6");
}
