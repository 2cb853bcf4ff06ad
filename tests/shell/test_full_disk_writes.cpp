// Every file the program writes, written on a full disk: the failure is
// reported where its command reports failures, the old file keeps its bytes
// and no temporary file is left beside it.
#include "platform/zip/ZipInspect.h"
#include "support/FileSizeLimit.h"
#include "support/MainWindowFixture.h"
#include "support/PictureBytes.h"
#include "support/SmallFileSystem.h"

#include "forms/TfrmBlob.h"
#include "forms/TfrmMemo.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteConnection.h"
#include "shell/BackupRules.h"
#include "workbench/SqlTabNames.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>


namespace {

using Kind = RecordingDialogs::Kind;

const QByteArray OldBytes = "old contents\r\n";
const QByteArray Bom = "\xEF\xBB\xBF";
const QDateTime Stamp(QDate(2024, 3, 12), QTime(9, 5, 7));
const QString CopyName = QStringLiteral("SQLite-Corvanedb(2024-03-12_090507).db3");
const QString ArchiveName = QStringLiteral("SQLite-Corvanedb(2024-03-12_090507).zip");

QString Reason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString CannotWrite(const QString &path, int code = EFBIG)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(path, Reason(code));
}

QByteArray InitialTabText(int index)
{
    return index < 8 ? "SQLStatement" + QByteArray::number(index + 1) : "SQLRepository";
}

// SQL text of about `bytes` characters, in lines as a user types them.
QString SqlText(qsizetype bytes)
{
    const QString line = QStringLiteral("SELECT '%1';\r\n").arg(QString(66, u'x'));
    return line.repeated(std::max<qsizetype>(1, bytes / line.size()));
}

// Every entry of a folder, hidden ones too.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                  QDir::Name);
}


class FullDiskWrites;

// One kind of file the program writes.
struct Writer
{
    const char *name;
    // Starts the window with the target holding OldBytes and readies a write
    // of about `bytes` bytes to it; returns the target's path.
    std::function<QString(FullDiskWrites &, qsizetype bytes)> arrange;
    // The command that writes, with writes past `cap` bytes failing.
    std::function<void(FullDiskWrites &, rlim_t cap)> act;
    // What the user is shown, and what else the command leaves.
    std::function<void(FullDiskWrites &, const QString &target)> reported;
};

// How the write meets the full disk.
struct Size
{
    const char *name;
    qsizetype bytes;
    rlim_t cap;
};

void PrintTo(const Writer &writer, std::ostream *out) { *out << writer.name; }
void PrintTo(const Size &size, std::ostream *out) { *out << size.name; }

const Size Sizes[] = {
    // Qt's file buffer holds 16 KB: only its last flush fails.
    {"UnderTheBuffer", 12 * 1024, 8 * 1024},
    // Past the cap in the first write; the packet streams in several.
    {"Streamed", 1536 * 1024, 64 * 1024},
};

class FullDiskWrites : public MainWindowFixture,
                       public ::testing::WithParamInterface<std::tuple<Writer, Size>>
{
public:
    FullDiskWrites() { SetBackupClock([] { return Stamp; }); }
    ~FullDiskWrites() override { SetBackupClock(nullptr); }

    // For the table's rows.
    using MainWindowFixture::Close;
    using MainWindowFixture::Start;
    using MainWindowFixture::click;
    using MainWindowFixture::dialogs;
    using MainWindowFixture::folder;
    using MainWindowFixture::iniPath;
    using MainWindowFixture::programFolder;
    using MainWindowFixture::registryPath;
    using MainWindowFixture::runSql;
    using MainWindowFixture::typeSql;
    using MainWindowFixture::win;
    using MainWindowFixture::workFolder;

    QString tabFile(int index) const
    {
        return programFolder() + "SQLtabs/" + SQLTabFileName("SQLite-Corvanedb", index);
    }
    QString backupFile(const QString &name) const { return programFolder() + "Backup/" + name; }
    QString workFile(const QString &name) const { return workFolder() + "/" + name; }

    QString writeOld(const QString &path, const QByteArray &bytes = OldBytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    void exec(const QString &sql) { win().LiteConnection1->ExecSQL(sql); }

    // Moves the grid to a cell as the user would, the row's data change last.
    void select(int column)
    {
        QAbstractItemModel *model = win().DBGrid1->model();
        win().DBGrid1->setCurrentIndex(model->index(0, column == 0 ? 1 : 0));
        win().DBGrid1->setCurrentIndex(model->index(0, column));
    }

    // The main window on a database of about `bytes` random bytes, an older
    // archive of the same second in the backup folder.
    QString startForBackup(qsizetype bytes)
    {
        QDir().mkpath(programFolder() + "Backup");
        Start();
        exec(QStringLiteral("CREATE TABLE b(x BLOB); INSERT INTO b VALUES (randomblob(%1));")
                 .arg(bytes));
        dialogs.clear();
        return writeOld(backupFile(ArchiveName));
    }

    // The file-size cap holds from the box that names the copy to the next
    // box: the backup's other steps that write (the VACUUM, the reopening)
    // do not meet it, only the step under test.
    void backupUnderCap(rlim_t bytes)
    {
        std::optional<FileSizeLimit> cap;
        dialogs.onBox = [&](const RecordingDialogs::Shown &box) {
            cap.reset();
            if (box.text.startsWith(QLatin1String("Generated backup:")))
                cap.emplace(bytes);
        };
        click("mnuDatabaseBackup");
        dialogs.onBox = nullptr;
    }

    std::optional<bool> closed;
};

void Capped(rlim_t cap, const std::function<void()> &step)
{
    FileSizeLimit limit(cap);
    step();
}

const Writer Writers[] = {
    // Every changed tab is written, before and after the one that fails; one
    // box names those that failed.
    {"SqlTabFileAtClose",
     [](FullDiskWrites &f, qsizetype bytes) {
         for (int i = 0; i < 9; ++i)
             f.writeOld(f.tabFile(i), Bom + InitialTabText(i));
         const QString target = f.writeOld(f.tabFile(1), Bom + "old SQL of tab 2");
         f.Start();
         for (int i : {0, 2, 8})
             f.typeSql(i, "changed " + InitialTabText(i));
         f.typeSql(1, SqlText(bytes));
         return target;
     },
     [](FullDiskWrites &f, rlim_t cap) { Capped(cap, [&] { f.closed = f.Close(); }); },
     [](FullDiskWrites &f, const QString &target) {
         ASSERT_EQ(f.dialogs.shown.size(), 1) << f.dialogs.texts().join("|").toStdString();
         EXPECT_EQ(f.dialogs.last().type, TMsgDlgType::mtError);
         EXPECT_EQ(f.dialogs.last().text, "Error on saving SQL:\r\n" + CannotWrite(target));
         EXPECT_EQ(f.closed, true);
         for (int i : {0, 2, 8})
             EXPECT_EQ(f.folder.read(QDir(f.folder.path()).relativeFilePath(f.tabFile(i))),
                       Bom + "changed " + InitialTabText(i));
     }},
    {"SqlStatementFile",
     [](FullDiskWrites &f, qsizetype bytes) {
         const QString target = f.writeOld(f.workFile("statement.sql"));
         f.Start();
         f.typeSql(0, SqlText(bytes));
         f.dialogs.files.push_back(target);
         return target;
     },
     [](FullDiskWrites &f, rlim_t cap) { Capped(cap, [&] { f.click("mnuSQLsave"); }); },
     [](FullDiskWrites &f, const QString &target) {
         EXPECT_EQ(f.dialogs.last().kind, Kind::ShowException);
         EXPECT_EQ(f.dialogs.last().text, CannotWrite(target));
     }},
    {"ClientDataSetExport",
     [](FullDiskWrites &f, qsizetype bytes) {
         const QString target = f.writeOld(f.workFile("rows.cds"));
         f.Start();
         f.exec(QStringLiteral("CREATE TABLE t(s TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                               " WHERE i < %1) INSERT INTO t SELECT printf('%.1000c', 'x') FROM n;")
                    .arg(std::max<qsizetype>(1, bytes / 1000)));
         f.runSql(QStringLiteral("SELECT s FROM t;"));
         f.dialogs.clear();
         f.dialogs.files.push_back(target);
         return target;
     },
     [](FullDiskWrites &f, rlim_t cap) { Capped(cap, [&] { f.click("mnuExportCDS"); }); },
     [](FullDiskWrites &f, const QString &target) {
         EXPECT_EQ(f.dialogs.last().kind, Kind::ShowException);
         EXPECT_EQ(f.dialogs.last().text, CannotWrite(target));
     }},
    {"PictureExport",
     [](FullDiskWrites &f, qsizetype bytes) {
         const QString target = f.writeOld(f.workFile("picture.bmp"));
         f.Start();
         const int side = int(std::sqrt(double(bytes) / 3));
         f.exec(QStringLiteral("CREATE TABLE pics(id INTEGER PRIMARY KEY, pic BLOB);"
                               "INSERT INTO pics(pic) VALUES (X'%1');")
                    .arg(QString::fromLatin1(PictureBytes("BMP", side, side).toHex())));
         f.win().OpenTableInGrid(QStringLiteral("pics"));
         f.select(1);
         f.dialogs.clear();
         f.dialogs.files.push_back(target);
         return target;
     },
     [](FullDiskWrites &f, rlim_t cap) { Capped(cap, [&] { f.click("btnPictExport"); }); },
     [](FullDiskWrites &f, const QString &target) {
         EXPECT_EQ(f.dialogs.last().kind, Kind::ShowException);
         EXPECT_EQ(f.dialogs.last().text, CannotWrite(target));
     }},
    {"MemoExport",
     [](FullDiskWrites &f, qsizetype bytes) {
         const QString target = f.writeOld(f.workFile("memo.txt"));
         f.Start();
         f.exec(QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                               "INSERT INTO notes(body) VALUES ('%1');")
                    .arg(SqlText(bytes).replace(u'\'', QStringLiteral("''"))));
         f.win().OpenTableInGrid(QStringLiteral("notes"));
         f.select(1);
         f.win().frmMemo->CurrentGrid = f.win().DBGrid1;
         f.win().frmMemo->FormShow();
         f.dialogs.clear();
         f.dialogs.files.push_back(target);
         return target;
     },
     [](FullDiskWrites &f, rlim_t cap) {
         Capped(cap, [&] { f.win().frmMemo->btnExport->click(); });
     },
     [](FullDiskWrites &f, const QString &target) {
         EXPECT_EQ(f.dialogs.last().kind, Kind::MessageDlg);
         EXPECT_EQ(f.dialogs.last().type, TMsgDlgType::mtError);
         EXPECT_EQ(f.dialogs.last().text, "Could not save text as file:\r\n" + target);
     }},
    {"BlobExport",
     [](FullDiskWrites &f, qsizetype bytes) {
         const QString target = f.writeOld(f.workFile("data.bin"));
         f.Start();
         f.exec(QStringLiteral("CREATE TABLE files(id INTEGER PRIMARY KEY, data BLOB);"
                               "INSERT INTO files(data) VALUES (randomblob(%1));")
                    .arg(bytes));
         f.win().OpenTableInGrid(QStringLiteral("files"));
         f.select(1);
         f.win().frmBlob->CurrentGrid = f.win().DBGrid1;
         f.dialogs.clear();
         f.dialogs.files.push_back(target);
         return target;
     },
     [](FullDiskWrites &f, rlim_t cap) { Capped(cap, [&] { f.win().frmBlob->btSave->click(); }); },
     [](FullDiskWrites &f, const QString &target) {
         EXPECT_EQ(f.dialogs.last().kind, Kind::ShowException);
         EXPECT_EQ(f.dialogs.last().text, CannotWrite(target));
     }},
    // Every value rewrites the whole store, other programs' keys included.
    {"PerUserStoreAtClose",
     [](FullDiskWrites &f, qsizetype bytes) {
         f.Start();
         QByteArray store = f.folder.read("registry.reg");
         store += "\n[HKEY_CURRENT_USER\\Software\\Other]\n\"Big\"=\""
                  + QByteArray(bytes, 'o') + "\"\n";
         return f.writeOld(f.registryPath(), store);
     },
     [](FullDiskWrites &f, rlim_t cap) { Capped(cap, [&] { f.closed = f.Close(); }); },
     [](FullDiskWrites &f, const QString &target) {
         EXPECT_EQ(f.dialogs.last().kind, Kind::ShowException);
         EXPECT_TRUE(f.dialogs.last().text.endsWith(CannotWrite(target)))
             << f.dialogs.last().text.toStdString();
         EXPECT_EQ(f.closed, false); // the close ends there, the window stays
     }},
    // The close writes the INI silently; the file still keeps its bytes.
    {"IniFileAtClose",
     [](FullDiskWrites &f, qsizetype bytes) {
         f.Start();
         QByteArray ini = f.folder.read("prog/SQLite-Corvanedb.ini");
         const QString comment = ';' + QString(bytes / 2, u'c') + "\r\n";
         ini.append(reinterpret_cast<const char *>(comment.utf16()), comment.size() * 2);
         return f.writeOld(f.iniPath(), ini);
     },
     [](FullDiskWrites &f, rlim_t cap) { Capped(cap, [&] { f.closed = f.Close(); }); },
     [](FullDiskWrites &f, const QString &) {
         EXPECT_TRUE(f.dialogs.shown.isEmpty()) << f.dialogs.texts().join("|").toStdString();
         EXPECT_EQ(f.closed, true);
     }},
    // The engine writes the copy; a failed copy is reported and removed. The
    // copy opens the database anew, whose shared-memory file (32 KB) must fit.
    {"BackupCopy",
     [](FullDiskWrites &f, qsizetype bytes) {
         return f.startForBackup(std::max<qsizetype>(bytes, 96 * 1024));
     },
     [](FullDiskWrites &f, rlim_t cap) { f.backupUnderCap(std::max<rlim_t>(cap, 40 * 1024)); },
     [](FullDiskWrites &f, const QString &) {
         ASSERT_EQ(f.dialogs.shown.size(), 2) << f.dialogs.texts().join("|").toStdString();
         EXPECT_EQ(f.dialogs.last().type, TMsgDlgType::mtError);
         EXPECT_TRUE(f.dialogs.last().text.startsWith(
             "Could not copy the database to:\r\n[" + f.backupFile(CopyName) + "]\r\n"))
             << f.dialogs.last().text.toStdString();
         EXPECT_TRUE(f.win().LiteConnection1->Connected());
     }},
};

TEST_P(FullDiskWrites, IsReportedAndTheOldFileKeepsItsBytes)
{
    const auto &[writer, size] = GetParam();
    const QString target = writer.arrange(*this, size.bytes);
    const QByteArray old = folder.read(QDir(folder.path()).relativeFilePath(target));
    ASSERT_FALSE(old.isEmpty());
    ASSERT_GT(size.bytes, qsizetype(size.cap));
    const QStringList before = Entries(QFileInfo(target).path());

    writer.act(*this, size.cap);

    writer.reported(*this, target);
    EXPECT_EQ(folder.read(QDir(folder.path()).relativeFilePath(target)), old);
    EXPECT_EQ(Entries(QFileInfo(target).path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, FullDiskWrites,
    ::testing::Combine(::testing::ValuesIn(Writers), ::testing::ValuesIn(Sizes)),
    [](const ::testing::TestParamInfo<FullDiskWrites::ParamType> &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

constexpr qint64 Page = 4096;

qint64 Pages(qint64 bytes) { return (bytes + Page - 1) / Page; }

using FullDisk = FullDiskWrites;

// The tab files on a file system with room for one small file: the SQL typed
// into tab 2 does not fit, the other tabs are written.
TEST_F(FullDisk, ClosingKeepsTheOldTabFileAndSaysTheDiskIsFull)
{
    SmallFileSystem disk;
    if (!disk.Mount(programFolder() + "SQLtabs", 64 * 1024))
        GTEST_SKIP() << "no file system can be mounted here: " << disk.error();
    for (int i = 0; i < 9; ++i)
        writeOld(tabFile(i), Bom + "old " + InitialTabText(i));
    writeOld(programFolder() + "SQLtabs/filler", QByteArray(disk.freeBytes() - Page, 'f'));
    ASSERT_EQ(disk.freeBytes(), Page);
    const QStringList before = Entries(programFolder() + "SQLtabs");
    Start();
    typeSql(1, SqlText(12 * 1024));

    ASSERT_TRUE(Close());

    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().text.toStdString(),
              ("Error on saving SQL:\r\n" + CannotWrite(tabFile(1), ENOSPC)).toStdString());
    EXPECT_EQ(folder.read("prog/SQLtabs/SQLite-Corvanedb-2.sql"), Bom + "old SQLStatement2");
    EXPECT_EQ(folder.read("prog/SQLtabs/SQLite-Corvanedb-3.sql"), Bom + "old SQLStatement3");
    EXPECT_EQ(Entries(programFolder() + "SQLtabs"), before);
}

// The backup folder with room for the copy but not for the archive: a size
// cap cannot make this, since the archive is smaller than the copy.
TEST_F(FullDisk, ABackupWhoseArchiveDoesNotFitKeepsTheOldArchive)
{
    const QString target = startForBackup(96 * 1024);
    // A first backup tells the sizes of the copy and the archive.
    click("mnuDatabaseBackup");
    const qint64 copy = InspectZip(target).data.size();
    ASSERT_GT(copy, 0);
    QFile::remove(target);
    SmallFileSystem disk;
    if (!disk.Mount(programFolder() + "Backup", (Pages(OldBytes.size()) + Pages(copy) + 2) * Page))
        GTEST_SKIP() << "no file system can be mounted here: " << disk.error();
    writeOld(target);
    dialogs.clear();

    click("mnuDatabaseBackup");

    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_TRUE(dialogs.last().text.contains(Reason(ENOSPC))) << dialogs.last().text.toStdString();
    EXPECT_FALSE(dialogs.last().text.contains("\r\n")); // the message alone
    EXPECT_FALSE(win().LiteConnection1->Connected());
    EXPECT_EQ(folder.read("prog/Backup/" + ArchiveName), OldBytes);
    // The copy stays for another try; nothing else is left.
    EXPECT_EQ(QFileInfo(backupFile(CopyName)).size(), copy);
    EXPECT_EQ(Entries(programFolder() + "Backup"), QStringList({CopyName, ArchiveName}));
}

} // namespace
