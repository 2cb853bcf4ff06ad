/*
 * Drives the Database Backup menu command end to end against a real database file and backup
 * folder. The fixture freezes the backup clock so the copy and archive names are known in advance.
 * The tests follow the command's path: confirm or create the Backup folder, run VACUUM, announce
 * the copy's name, copy the file, zip it, remove the copy and reopen the connection. Each failure
 * case checks which dialog ends the run, whether the connection is left open, what remains in the
 * folder, and that the cursor is restored.
 */
#include "test_database_commands_support.h"

#include "platform/db/LiteQuery.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/zip/ZipInspect.h"
#include "shell/BackupRules.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

using Kind = RecordingDialogs::Kind;

// Constant stamp for the backup clock; the two names below are what it yields for the default
// database.
const QDateTime Stamp(QDate(2024, 3, 12), QTime(9, 5, 7));
const QString CopyName = QStringLiteral("SQLite-Corvanedb(2024-03-12_090507).db3");
const QString ArchiveName = QStringLiteral("SQLite-Corvanedb(2024-03-12_090507).zip");

class Backup : public DatabaseCommandsWindow
{
protected:
    // Every backup in these tests sees the same instant, so two backups in one test collide on
    // names as if run within one second.
    Backup() { SetBackupClock([] { return Stamp; }); }
    // nullptr restores the system clock so the frozen clock does not reach other tests.
    ~Backup() override { SetBackupClock(nullptr); }

    // programFolder() ends with a separator, so none is added before Backup.
    QString backupFolder() const { return programFolder() + "Backup"; }
    QString backupFile(const QString &name) const { return backupFolder() + "/" + name; }

    TfrmCorvanemain &startWithFolder()
    {
        // Creating the folder before start skips the missing-folder confirmation, leaving only the
        // backup's own dialogs recorded.
        QDir().mkpath(backupFolder());
        TfrmCorvanemain &w = Start();
        dialogs.clear();
        return w;
    }

    // The archive's one entry, extracted, as a database file of its own.
    QString extracted(const QString &archive)
    {
        // Writes the single entry's bytes into the private temporary folder; the QFile closes on
        // return, so the data is on disk before the caller opens the path. Every call overwrites
        // the same file.
        const ZipEntryFacts facts = InspectZip(archive);
        EXPECT_EQ(facts.entries, 1);
        const QString path = extractDir.filePath("entry.db3");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(facts.data);
        return path;
    }

    QTemporaryDir extractDir;
};

} // namespace

TEST_F(Backup, WritesOneArchiveWithTheDatabaseAfterVacuumAndReopens)
{
    // The table is written straight to the file before start, so the program opens a database that
    // already has it.
    execOnFile(startDb(), "CREATE TABLE Shop(item TEXT); INSERT INTO Shop VALUES ('tea');");
    TfrmCorvanemain &w = startWithFolder();
    // Relative, as at the first start.
    ASSERT_EQ(w.LiteConnection1->Database(), "SQLite-Corvanedb.db3");
    // Leaves LiteQuery1 with an open result set; after the backup it is inactive and holds the
    // VACUUM statement instead.
    runSql("INSERT INTO Shop VALUES ('milk'); SELECT * FROM Shop;");
    runSql("SELECT * FROM Shop;");
    ASSERT_TRUE(w.LiteQuery1->Active());
    const QStringList tablesBefore = tables();
    dialogs.clear();

    click("mnuDatabaseBackup");

    // Two dialogs: an information box naming the copy, then a plain message naming the archive.
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, Kind::MessageDlg);
    EXPECT_EQ(dialogs.shown[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.shown[0].buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(dialogs.shown[0].text,
              "Generated backup:\r\n" + backupFolder() + "/\r\n" + CopyName);
    EXPECT_EQ(dialogs.shown[1].kind, Kind::ShowMessage);
    EXPECT_EQ(dialogs.shown[1].text, "Backup has been saved in folder\r\n[ " + backupFolder()
                                         + " ]\r\nas compressed file:\r\n" + ArchiveName);

    // The entry is stored under the copy's name, its method and both flag fields are checked, and
    // its data must include the row inserted through the program.
    const ZipEntryFacts facts = InspectZip(backupFile(ArchiveName));
    EXPECT_EQ(facts.name, CopyName);
    EXPECT_EQ(facts.method, 8);
    EXPECT_TRUE(facts.centralFlags & 0x0800);
    EXPECT_TRUE(facts.localFlags & 0x0800);
    EXPECT_EQ(textOnFile(extracted(backupFile(ArchiveName)),
                         "SELECT group_concat(item, ',') FROM Shop"),
              "tea,milk");
    // The uncompressed copy is gone once zipped, leaving only the archive.
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files), QStringList{ArchiveName});

    EXPECT_TRUE(w.LiteConnection1->Connected());
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_EQ(w.LiteQuery1->SQL(), QStringList{"VACUUM;"});
    // The schema is unchanged and the wait cursor is gone.
    EXPECT_EQ(tables(), tablesBefore);
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}

TEST_F(Backup, TheCopyHoldsTheVacuumEvenWhileAnotherConnectionKeepsTheLog)
{
    execOnFile(startDb(), "CREATE TABLE T(a);");
    TfrmCorvanemain &w = startWithFolder();
    runSql("INSERT INTO T VALUES (42);");
    // A second connection keeps the write-ahead log after the program closes.
    sqlite3 *other = nullptr;
    // Opening and reading the file keeps this connection attached to it until it is closed after
    // the click.
    ASSERT_EQ(sqlite3_open(startDb().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr),
              SQLITE_OK);
    dialogs.clear();

    click("mnuDatabaseBackup");
    sqlite3_close(other);

    // The copy must still hold the row written through the program.
    EXPECT_EQ(textOnFile(extracted(backupFile(ArchiveName)), "SELECT a FROM T"), "42");
    EXPECT_TRUE(w.LiteConnection1->Connected());
}

TEST_F(Backup, TheArchiveHoldsEveryCommitWhileAnotherConnectionHoldsAnOlderRead)
{
    execOnFile(startDb(), "CREATE TABLE T(a); INSERT INTO T VALUES (1);");
    TfrmCorvanemain &w = startWithFolder();
    // A reader that began before the last commits: the log cannot be folded
    // into the main file while it reads, so that file alone lacks them.
    sqlite3 *reader = nullptr;
    // The reader's open transaction holds an older snapshot, so the commits made after it stay in
    // the log; the archive must still contain them.
    ASSERT_EQ(sqlite3_open(startDb().toUtf8().constData(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM T;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    runSql("CREATE TABLE Added(b); INSERT INTO Added VALUES ('new'); INSERT INTO T VALUES (2);");
    dialogs.clear();

    click("mnuDatabaseBackup");
    // A non-zero autocommit would mean the backup ended the reader's transaction.
    EXPECT_FALSE(sqlite3_get_autocommit(reader)) << "the reader's transaction ended early";
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().kind, Kind::ShowMessage);
    const QString unzip = QStandardPaths::findExecutable("unzip");
    ASSERT_FALSE(unzip.isEmpty()) << "unzip is needed (tools/setup.sh installs it)";
    QProcess test;
    // -tqq tests the archive quietly; exit code 0 means every entry checks out.
    test.start(unzip, {"-tqq", backupFile(ArchiveName)});
    ASSERT_TRUE(test.waitForFinished());
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    const QString copy = extracted(backupFile(ArchiveName));
    EXPECT_EQ(textOnFile(copy, "SELECT group_concat(a, ',') FROM T"), "1,2");
    EXPECT_EQ(textOnFile(copy, "SELECT b FROM Added"), "new");
    // integrity_check returns the single row ok for a sound file.
    EXPECT_EQ(textOnFile(copy, "PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(w.LiteConnection1->Connected());
}

TEST_F(Backup, MissingFolderCancelledChangesNothing)
{
    TfrmCorvanemain &w = Start();
    runSql("SELECT 1 AS one;");
    dialogs.clear();
    // The queued answer is used by the confirmation dialog.
    dialogs.answers.push_back(mrCancel);

    click("mnuDatabaseBackup");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(dialogs.last().buttons, mbYes | mbCancel);
    EXPECT_EQ(dialogs.last().defaultButton, mbYes);
    EXPECT_EQ(dialogs.last().text, "Backup folder missing:\r\n" + backupFolder() + "\r\nCreate?");
    // Cancel stops everything: no folder appears, and the still-active result set shows VACUUM
    // never ran.
    EXPECT_FALSE(QFileInfo::exists(backupFolder()));
    EXPECT_TRUE(w.LiteQuery1->Active());   // no VACUUM ran
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}

TEST_F(Backup, MissingFolderIsCreatedOnYes)
{
    TfrmCorvanemain &w = Start();
    dialogs.clear();
    dialogs.answers.push_back(mrYes);

    click("mnuDatabaseBackup");

    EXPECT_TRUE(QFileInfo(backupFolder()).isDir());
    // The confirmation, then the two dialogs of a normal backup.
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_TRUE(dialogs.shown[1].text.startsWith("Generated backup:"));
    EXPECT_TRUE(QFileInfo::exists(backupFile(ArchiveName)));
    EXPECT_TRUE(w.LiteConnection1->Connected());
}

TEST_F(Backup, AFolderThatCannotBeCreatedIsReported)
{
    // A plain file at the folder's path makes creation fail, and the system's file-exists message
    // follows the path.
    folder.write("prog/Backup", "a file where the folder must go");
    TfrmCorvanemain &w = Start();
    runSql("SELECT 1 AS one;");
    dialogs.clear();
    dialogs.answers.push_back(mrYes);

    click("mnuDatabaseBackup");

    // The confirmation and the error; the run stops before VACUUM, so query and connection are
    // untouched.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(dialogs.last().text,
              "Could not create the folder:\r\n[" + backupFolder() + "]\r\nFile exists");
    EXPECT_TRUE(w.LiteQuery1->Active());
    EXPECT_TRUE(w.LiteConnection1->Connected());
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}

TEST_F(Backup, AFailedVacuumEndsTheBackupWithTheConnectionOpen)
{
    TfrmCorvanemain &w = startWithFolder();
    // The open transaction makes VACUUM fail, and the run ends with that error, before the copy's
    // name is announced.
    runSql("BEGIN; CREATE TABLE T(a);");
    ASSERT_TRUE(w.LiteConnection1->InTransaction());
    dialogs.clear();

    click("mnuDatabaseBackup");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.last().text,
              "SQL VACUUM error:\r\ncannot VACUUM from within a transaction");
    EXPECT_TRUE(w.LiteConnection1->Connected());
    // The backup neither commits nor rolls back the user's transaction.
    EXPECT_TRUE(w.LiteConnection1->InTransaction());
    EXPECT_EQ(w.LiteQuery1->SQL(), QStringList{"VACUUM;"});
    // Nothing reaches the backup folder when VACUUM fails.
    EXPECT_TRUE(QDir(backupFolder()).isEmpty());
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}

TEST_F(Backup, AFailedCopyIsReportedWithTheCopysNameLeavesNoCopyAndReopens)
{
    // Each case arranges a failure after start and expects the copy error with its system message
    // and exactly the listed files.
    struct Case
    {
        const char *what;
        std::function<void()> arrange;
        QString systemMessage;
        QStringList filesLeft; // in the backup folder afterwards
    };
    const Case cases[] = {
        {"a file of the copy's name exists",
         [this] { folder.write("prog/Backup/" + CopyName, "left over"); },
         "File exists",
         {CopyName}},
        // The open connection keeps working on the removed file; the copy
        // finds no file to read and must not create one.
        {"the database file is gone",
         [this] { QFile::remove(startDb()); },
         "unable to open database file",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Together with removing the settings file, returns each iteration to a first start with a
        // relative database path; startWithFolder recreates the folder.
        QDir(backupFolder()).removeRecursively();
        // Each case starts afresh, as at the first start.
        QFile::remove(iniPath());
        TfrmCorvanemain &w = startWithFolder();
        c.arrange();

        click("mnuDatabaseBackup");

        ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
        // The copy's name is announced before the copy is tried.
        EXPECT_TRUE(dialogs.shown[0].text.startsWith("Generated backup:"));
        EXPECT_EQ(dialogs.last().kind, Kind::MessageDlg);
        EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
        EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
        EXPECT_EQ(dialogs.last().text, "Could not copy the database to:\r\n[" +
                                           backupFile(CopyName) + "]\r\n" + c.systemMessage);
        EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files), c.filesLeft);
        // A file already at the copy's name keeps its content, so the copy does not overwrite.
        for (const QString &name : c.filesLeft)
            EXPECT_EQ(folder.read("prog/Backup/" + name), "left over");
        EXPECT_TRUE(w.LiteConnection1->Connected());
        EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
    }
}

TEST_F(Backup, AFailedArchiveIsReportedAndLeavesTheDatabaseClosed)
{
    TfrmCorvanemain &w = startWithFolder();
    // Writing the archive fails here after the copy has succeeded.
    QDir().mkpath(backupFile(ArchiveName));   // a folder where the archive must go

    click("mnuDatabaseBackup");

    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.last().kind, Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    // Unlike the folder and copy errors this one carries the message alone, and it leaves the
    // connection closed and the copy in place.
    EXPECT_FALSE(dialogs.last().text.contains("\r\n"));   // the message alone
    EXPECT_FALSE(w.LiteConnection1->Connected());
    EXPECT_TRUE(QFileInfo(backupFile(CopyName)).isFile());
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);

    // Within the same second the copy is in the way: reported, database reopened.
    QDir(backupFile(ArchiveName)).removeRecursively();
    // Reopened by hand, since the failed archive left the connection closed.
    w.LiteConnection1->Open();
    dialogs.clear();
    click("mnuDatabaseBackup");
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.last().text.startsWith("Could not copy the database to:"));
    // The copy step fails first, so no archive is written in place of the removed folder.
    EXPECT_FALSE(QFileInfo::exists(backupFile(ArchiveName)));
    EXPECT_TRUE(w.LiteConnection1->Connected());
}

TEST_F(Backup, ASecondBackupInTheSameSecondReplacesTheArchive)
{
    execOnFile(startDb(), "CREATE TABLE T(a); INSERT INTO T VALUES (1);");
    TfrmCorvanemain &w = startWithFolder();
    // The first backup removes its copy after zipping, so the second copy of the same name can be
    // made.
    click("mnuDatabaseBackup");
    ASSERT_TRUE(QFileInfo::exists(backupFile(ArchiveName)));
    runSql("INSERT INTO T VALUES (2);");
    dialogs.clear();

    click("mnuDatabaseBackup");

    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.last().kind, Kind::ShowMessage);
    // The replacement archive holds the second row, and no other file remains.
    EXPECT_EQ(textOnFile(extracted(backupFile(ArchiveName)), "SELECT count(*) FROM T"), "2");
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files), QStringList{ArchiveName});
    EXPECT_TRUE(w.LiteConnection1->Connected());
}
