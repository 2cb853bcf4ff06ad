/*
 * Tests how the main window starts, each one preparing the INI file as UTF-8 text and the main
 * registry key before `Start()`, then checking the window, its menus, the recorded dialogs and the
 * files left behind. The first start with no INI file uses built-in defaults and writes the
 * default file only after the database is open. A failed open shows one error box and stops the
 * rest of the create handler, though settings read before the open stay loaded. Further cases
 * cover the command-line database, window size, fonts, journal mode and the show handler running
 * once.
 */
#include "support/MainWindowFixture.h"

#include "platform/db/DBGrid.h"
#include "platform/db/LiteConnection.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Memo.h"
#include "shell/StatusBarLayout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

void WriteRegistry(const std::function<void(TRegistry &)> &fill)
{
    // The `true` lets `OpenKey` create the main settings key when no earlier run has made it.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(MainSettingsRegistryKey, true));
    fill(reg);
    reg.CloseKey();
}

// Plain UTF-8 bytes with no byte-order mark, unlike the UTF-16LE file the program writes by
// default.
QByteArray Utf8Ini(const QString &text) { return text.toUtf8(); }

} // namespace

using Startup = MainWindowFixture;

TEST_F(Startup, FirstStartCreatesTheProgramNamedDatabaseAndWritesTheDefaultIniAfterTheOpen)
{
    // This start must find no INI file, so it runs on built-in defaults and not on the default
    // file it writes.
    ASSERT_FALSE(QFileInfo::exists(iniPath()));
    TfrmCorvanemain &w = Start();

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(w.LiteConnection1->Connected());
    EXPECT_TRUE(QFileInfo::exists(workFolder() + "/SQLite-Corvanedb.db3"));
    // The new database goes in the work folder, never next to the program.
    EXPECT_FALSE(QFileInfo::exists(programFolder() + "SQLite-Corvanedb.db3"));
    EXPECT_EQ(panel(spDatabase), " Database: SQLite-Corvanedb.db3");
    EXPECT_EQ(panel(spStringFormat), "ANSI");
    EXPECT_EQ(w.windowTitle(), "SQLite-Corvanedb");

    // The default file is UTF-16LE with its mark, but this run used the built-in
    // defaults: its ReqLive = 1 did not tick the box.
    const QByteArray ini = folder.read("prog/SQLite-Corvanedb.ini");
    // A file shorter than its two-byte mark stops the test here rather than at the mark
    // comparison.
    ASSERT_GE(ini.size(), 2);
    EXPECT_EQ(ini.left(2), QByteArray("\xFF\xFE", 2));
    EXPECT_FALSE(w.chkReqLive->isChecked());
    EXPECT_TRUE(QFileInfo(w.ProgramInfo.SQLTabsFolder).isDir());
    EXPECT_TRUE(w.pnlPicturePanel->isHidden());
    EXPECT_TRUE(w.Splitter4->isHidden());
    EXPECT_EQ(w.ProgramInfo.BitnessText, "64");
    EXPECT_FALSE(w.ProgramInfo.SQLiteVersion.isEmpty());
}

TEST_F(Startup, TheTrimmedArgumentReplacesTheDatabaseFile)
{
    folder.write("prog/SQLite-Corvanedb.ini", Utf8Ini("[Data]\r\nDatabaseFile=fromini.db3\r\n"));
    const QString db = folder.file("elsewhere.db3");
    // Spaces, a tab and a newline around the path are trimmed away, and the database, the setting
    // and the new file all use the bare path.
    TfrmCorvanemain &w = Start({"  \t" + db + " \n"});

    EXPECT_EQ(w.LiteConnection1->Database(), db);
    EXPECT_EQ(w.MainSettings.DatabaseFile, db);
    EXPECT_TRUE(QFileInfo::exists(db));
    EXPECT_FALSE(QFileInfo::exists(workFolder() + "/fromini.db3"));
    // The database lies one folder above the program folder.
    EXPECT_EQ(panel(spDatabase), " Database: ../elsewhere.db3");
}

// One start whose database open fails, with the INI text and the bytes that make it fail.
struct FailedOpen
{
    const char *name;
    QString ini;                     // INI text, UTF-8
    QByteArray databaseBytes;        // written to work/bad.db3 when not empty
    const char *messagePart;         // part of the engine's or layer's message
};

class StartupFailedOpen : public MainWindowFixture, public ::testing::WithParamInterface<FailedOpen>
{
};

TEST_P(StartupFailedOpen, ShowsDatabaseErrorAndSkipsTheRestOfTheCreateHandler)
{
    const FailedOpen &c = GetParam();
    folder.write("prog/SQLite-Corvanedb.ini", c.ini.toUtf8());
    if (!c.databaseBytes.isEmpty())
        folder.write("work/bad.db3", c.databaseBytes);
    // This value is read into the settings before the open, but its menu item is ticked only after
    // it, so the checks below can tell those two steps apart.
    WriteRegistry([](TRegistry &r) { r.WriteInteger("ColorGridLines", 1); });
    // A copy to show that the failed start writes nothing back to the INI file.
    const QByteArray iniBefore = folder.read("prog/SQLite-Corvanedb.ini");

    TfrmCorvanemain &w = Start();

    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    const auto &box = dialogs.shown[0];
    EXPECT_EQ(box.type, TMsgDlgType::mtError);
    EXPECT_EQ(box.buttons, TMsgDlgButtons(mbOK));
    EXPECT_TRUE(box.text.startsWith("Database Error:\r\n")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(c.messagePart)) << box.text.toStdString();

    EXPECT_FALSE(w.LiteConnection1->Connected());
    EXPECT_FALSE(w.mnuColoredGridLines->isChecked());
    EXPECT_TRUE(w.MainViewState.StatusText.isEmpty());
    EXPECT_TRUE(panel(spDatabase).isEmpty());
    // The picture panel stays shown here, where a successful first start hides it.
    EXPECT_FALSE(w.pnlPicturePanel->isHidden());
    EXPECT_EQ(folder.read("prog/SQLite-Corvanedb.ini"), iniBefore);
    // The settings loaded before the open stay loaded.
    EXPECT_TRUE(w.MainSettings.ColorGridLines);
    if (!c.databaseBytes.isEmpty()) {
        EXPECT_EQ(folder.read("work/bad.db3"), c.databaseBytes);
    }
}

// Each case name is one word, so it can serve as the name of the generated test. The empty message
// part of the last case is contained in any text, so that case checks only the error prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailedOpen,
    ::testing::Values(
        FailedOpen{"MissingFileWithoutForceCreate",
                   "[SQLite]\r\nForceCreate=0\r\n[Data]\r\nDatabaseFile=missing.db3\r\n", {},
                   "unable to open database file"},
        FailedOpen{"TextFileIsNoDatabase", "[Data]\r\nDatabaseFile=bad.db3\r\n",
                   QByteArray("just some text, not a database\r\n").repeated(20),
                   "file is not a database"},
        FailedOpen{"MissingExternalLibrary",
                   "[SQLite]\r\nDLLembedded=0\r\n[Data]\r\nDatabaseFile=x.db3\r\n", {},
                   "libsqlite3.so"},
        FailedOpen{"EmptyDatabaseName", "[Data]\r\nDatabaseFile=\r\n", {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Startup, SavedSettingsShapeTheWindowAndTheMenus)
{
    // `SQLtab=12` lies past the last tab, and the window is expected to show tab index 8. The font
    // name is in lower case.
    folder.write("prog/SQLite-Corvanedb.ini", Utf8Ini("[SQL]\r\nSQLtab=12\r\nFontName=lucida console\r\n"));
    WriteRegistry([](TRegistry &r) {
        r.WriteInteger("MainFormTop", 40);
        r.WriteInteger("MainFormLeft", -300);    // on a monitor left of the main one: not applied
        r.WriteInteger("MainFormHeight", 610);
        r.WriteInteger("MainFormWidth", 700);
        r.WriteString("DBGridFont", "DejaVu Serif");
        r.WriteInteger("DBGridFontSize", 9);
        r.WriteInteger("TitleFontBold", 1);
    });
    TfrmCorvanemain &w = Start();

    EXPECT_EQ(w.pgctrlSQL->currentIndex(), 8);
    EXPECT_FALSE(w.btnExecSQL->isEnabled());
    EXPECT_FALSE(w.btnSQLWordWrap->isEnabled());
    EXPECT_TRUE(w.lbSQLLineNumber->isHidden());
    // The stored size is the window's outer size.
    EXPECT_EQ(w.frameGeometry().size(), QSize(700, 610));
    // The family is used even though no menu item names it, and the Tahoma item is ticked. Size 9
    // has no item of its own, so the grid shows size 8 and ticks its item while the setting keeps
    // 9.
    EXPECT_EQ(w.DBGrid1->font().family(), "DejaVu Serif");
    EXPECT_TRUE(w.mnuFontTahoma->isChecked());
    EXPECT_EQ(w.DBGrid1->font().pointSize(), 8);
    EXPECT_TRUE(w.mnuFontSize08->isChecked());
    EXPECT_EQ(w.MainSettings.DBGridFontSize, 9);
    EXPECT_TRUE(w.DBGrid1->TitleFont().bold());
    EXPECT_TRUE(w.mnuTitleFontBold->isChecked());
    // The name stays in the letter case read; only an exact name ticks its item.
    EXPECT_EQ(w.MainSettings.SQLFontName, "lucida console");
    EXPECT_TRUE(w.mnuSqlFontCourier->isChecked());
}

TEST_F(Startup, GridFontSizeFourteenAndAKnownFontTickTheirItems)
{
    // Unlike the test above, both values have menu items of their own, so each one is applied and
    // ticked as read.
    WriteRegistry([](TRegistry &r) {
        r.WriteString("DBGridFont", "Verdana");
        r.WriteInteger("DBGridFontSize", 14);
    });
    TfrmCorvanemain &w = Start();
    EXPECT_TRUE(w.mnuFontVerdana->isChecked());
    EXPECT_TRUE(w.mnuFontSize14->isChecked());
    EXPECT_EQ(w.DBGrid1->font().pointSize(), 14);
}

TEST_F(Startup, JournalModeIsUpperCasedAndMapped)
{
    // `Off` is stored as `OFF`, given to the connection as `jmOff` and shown as `Off`.
    folder.write("prog/SQLite-Corvanedb.ini", Utf8Ini("[SQLite]\r\nJournalMode=Off\r\n"));
    TfrmCorvanemain &w = Start();
    EXPECT_EQ(w.MainSettings.JournalMode, "OFF");
    EXPECT_EQ(w.LiteConnection1->Options.JournalMode, TLiteJournalMode::jmOff);
    EXPECT_EQ(w.MainViewState.JournalModeDisplayName, "Off");
}

TEST_F(Startup, TheShowHandlerRunsOnceEvenWhenTheWindowIsShownAgain)
{
    // The file suffixed `-1` fills the first tab, and the UTF-8 mark does not show up in the text.
    folder.write("prog/SQLtabs/SQLite-Corvanedb-1.sql", QByteArray("\xEF\xBB\xBFSELECT 1"));
    TfrmCorvanemain &w = Start();
    ASSERT_EQ(w.mmoSQLStatement[0]->Text(), "SELECT 1");
    w.mmoSQLStatement[0]->SetText("typed since");
    // Hiding and showing again sends the window a second show event.
    w.hide();
    w.show();
    QApplication::processEvents();
    // A second run would have read the tab file again over the typed text.
    EXPECT_EQ(w.mmoSQLStatement[0]->Text(), "typed since");
}
