#include "platform/ui/Memo.h"
#include "shell/ProgramStorage.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include <gtest/gtest.h>

TEST(ProgramStorage, AWritableProgramFolderKeepsEverythingBesideTheProgram)
{
    EXPECT_EQ(ChooseUserStorage(true, "/home/u/.config", "/home/u/.local/share"), std::nullopt);
    const std::optional<UserStorageFolders> user =
        ChooseUserStorage(false, "/home/u/.config", "/home/u/.local/share");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->configFolder, "/home/u/.config/Kelvarro/SQLite-Corvanedb/");
    EXPECT_EQ(user->dataFolder, "/home/u/.local/share/Kelvarro/SQLite-Corvanedb/");
}

// The probe holds for root too: no permission bit is involved in any row.
TEST(ProgramStorage, WritableFolderProbe)
{
    TestFolder folder;
    folder.write("file", "x");
    QDir().mkpath(folder.file("dir"));
    const struct
    {
        QString path;
        bool writable;
    } cases[] = {
        {folder.path(), true},
        {folder.file("dir"), true},
        {folder.file("missing"), false},
        {folder.file("file"), false},     // a file is no folder
        {folder.file("file/bin"), false}, // a file in the way
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsWritableFolder(c.path), c.writable) << c.path.toStdString();
}

namespace {

class InstalledCopy : public MainWindowFixture
{
protected:
    QString userConfig() const { return folder.file("config/Kelvarro/SQLite-Corvanedb/"); }
    QString userData() const { return folder.file("data/Kelvarro/SQLite-Corvanedb/"); }

    // Under a file, so that nobody, root included, can create anything in
    // the program folder.
    void InstallUnderAFile()
    {
        folder.write("usr", "a file where the installation's folders would be");
        programFile = folder.file("usr/bin/SQLite-Corvanedb");
    }
};

} // namespace

// Close, start again: the tab text, the active tab and the database come
// back, and no box was shown, whether the program folder can be written or not.
TEST_F(InstalledCopy, TabsAndSettingsSurviveAClose)
{
    const struct
    {
        bool installed;
        const char *ini;
        const char *tabs;
    } cases[] = {
        {false, "prog/SQLite-Corvanedb.ini", "prog/SQLtabs"},
        {true, "config/Kelvarro/SQLite-Corvanedb/SQLite-Corvanedb.ini",
         "data/Kelvarro/SQLite-Corvanedb/SQLtabs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.installed ? "installed" : "beside the program");
        if (c.installed)
            InstallUnderAFile();
        Start({folder.file("work/kept.db3")});
        typeSql(2, "SELECT 'kept';");
        ASSERT_TRUE(Close());
        Discard();
        EXPECT_EQ(dialogs.texts().join("|").toStdString(), "");
        EXPECT_TRUE(QFileInfo(folder.file(c.ini)).isFile());
        EXPECT_TRUE(QFileInfo(QString(folder.file(c.tabs)) + "/SQLite-Corvanedb-3.sql").isFile());
        // Only one of the two places is used.
        EXPECT_EQ(QFileInfo::exists(userConfig()), c.installed);
        EXPECT_EQ(QFileInfo::exists(userData()), c.installed);

        TfrmCorvanemain &w = Start();
        EXPECT_EQ(w.mmoSQLStatement[2]->Text(), "SELECT 'kept';");
        EXPECT_EQ(w.pgctrlSQL->currentIndex(), 2);
        EXPECT_TRUE(panel(0).endsWith("kept.db3")) << panel(0).toStdString();
        EXPECT_EQ(dialogs.texts().join("|").toStdString(), "");
        Discard();
        QDir(userConfig()).removeRecursively();
        QDir(userData()).removeRecursively();
    }
}

// SQL statement files and backups follow the tab files into the user's folder.
TEST_F(InstalledCopy, SqlFilesAndBackupsGoToTheUserDataFolder)
{
    InstallUnderAFile();
    TfrmCorvanemain &w = Start({folder.file("work/shop.db3")});
    EXPECT_EQ(w.ProgramInfo.ProgramFolder, folder.file("usr/bin/"));

    typeSql(0, "SELECT 1");
    click("mnuSQLsave"); // no scripted file: the dialog is cancelled
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.shown[0].file.initialDir, userData() + "SQL");
    EXPECT_TRUE(QFileInfo(userData() + "SQL").isDir());

    dialogs.clear();
    click("mnuDatabaseBackup"); // the question's default: create the folder
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown[0].text.contains(userData() + "Backup"))
        << dialogs.shown[0].text.toStdString();
    const QStringList archives = QDir(userData() + "Backup").entryList({"shop(*).zip"});
    EXPECT_EQ(archives.size(), 1) << dialogs.texts().join("|").toStdString();
}
