// Every command that reads or writes a file the user names refuses the open
// database's own files, under any name, before anything opens them: the
// engine keeps its locks, and nothing is read or written. A copy of the
// database is read and written as any file.
#include "editors/test_blob_support.h"

#include "forms/TfrmMemo.h"
#include "platform/ui/Memo.h"
#include "support/AnotherProgram.h"
#include "support/DatabaseFileNames.h"
#include "support/PictureBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

using Kind = RecordingDialogs::Kind;

const QString SqlText = QStringLiteral("SELECT 'before'");
const QByteArray DatabaseHeader = "SQLite format 3";

class DatabaseFileDoors : public BlobEditorWindow
{
public:
    // For the table of commands.
    using BlobEditorWindow::click;
    using BlobEditorWindow::dialogs;
    using BlobEditorWindow::selectCell;
    using BlobEditorWindow::showEditor;
    using BlobEditorWindow::win;

    QString database() const { return workFolder() + "/SQLite-Corvanedb.db3"; }

    // The window on a table with a memo and a picture in its one row; `name`
    // makes the name the command is given.
    OfferedName StartWith(const DatabaseFileName &name)
    {
        TfrmCorvanemain &w = Start();
        w.LiteConnection1->ExecSQL(
            QStringLiteral("CREATE TABLE things(id INTEGER PRIMARY KEY, body TEXT, pic BLOB);"
                           "INSERT INTO things VALUES (1, 'memo text', X'%1');")
                .arg(QString::fromLatin1(png.toHex())));
        const OfferedName offered = name.make(*w.LiteConnection1, database());
        w.OpenTableInGrid(QStringLiteral("things"));
        typeSql(0, SqlText);
        dialogs.clear();
        return offered;
    }

    TField *field(const char *name) { return win().GridDataSet()->FieldByName(name); }

    // The memo editor on the row's memo, without its modal loop.
    TfrmMemo &showMemo()
    {
        selectCell(0, 1);
        win().frmMemo->CurrentGrid = win().DBGrid1;
        win().frmMemo->FormShow();
        return *win().frmMemo;
    }

    const QByteArray png = PictureBytes("PNG");
};

// What a reading command held where it reads to, before and after it ran.
struct Taken
{
    QByteArray before;
    QByteArray after;
};

struct Command
{
    const char *name;
    bool writes;
    // Offers `path` to the command's file dialog and runs the command.
    std::function<Taken(DatabaseFileDoors &t, const QString &path)> run;
    // The box that an ordinary file holding a database gives, where there is one.
    const char *boxForACopy = nullptr;
};

void PrintTo(const Command &command, std::ostream *out)
{
    *out << command.name;
}

const Command Commands[] = {
    {"SqlLoad", false,
     [](DatabaseFileDoors &t, const QString &path) {
         TMemo *tab = t.win().ActiveSQLMemo();
         const QByteArray before = tab->Text().toUtf8();
         t.dialogs.files.push_back(path);
         t.win().mnuSQLload->trigger();
         return Taken{before, tab->Text().toUtf8()};
     }},
    {"SqlSave", true,
     [](DatabaseFileDoors &t, const QString &path) {
         t.dialogs.files.push_back(path);
         t.win().mnuSQLsave->trigger();
         return Taken{};
     }},
    {"ClientDataSetExport", true,
     [](DatabaseFileDoors &t, const QString &path) {
         t.dialogs.files.push_back(path);
         t.win().mnuExportCDS->trigger();
         return Taken{};
     }},
    {"BlobEditorImport", false,
     [](DatabaseFileDoors &t, const QString &path) {
         Taken taken;
         t.selectCell(0, 2);
         t.showEditor([&](TfrmBlob &f) {
             taken.before = t.field("pic")->AsBytes();
             t.dialogs.files.push_back(path);
             f.btLoad->click();
             taken.after = t.field("pic")->AsBytes();
             f.btCancel->click();
         });
         return taken;
     }},
    {"BlobEditorExport", true,
     [](DatabaseFileDoors &t, const QString &path) {
         t.selectCell(0, 2);
         t.showEditor([&](TfrmBlob &f) {
             t.dialogs.files.push_back(path);
             f.btSave->click();
             f.btCancel->click();
         });
         return Taken{};
     }},
    {"MemoEditorImport", false,
     [](DatabaseFileDoors &t, const QString &path) {
         TfrmMemo &memo = t.showMemo();
         const QByteArray before = t.field("body")->AsBytes();
         t.dialogs.files.push_back(path);
         memo.btnImport->click();
         return Taken{before, t.field("body")->AsBytes()};
     }},
    {"MemoEditorExport", true,
     [](DatabaseFileDoors &t, const QString &path) {
         TfrmMemo &memo = t.showMemo();
         t.dialogs.files.push_back(path);
         memo.btnExport->click();
         return Taken{};
     }},
    {"PicturePanelImport", false,
     [](DatabaseFileDoors &t, const QString &path) {
         t.selectCell(0, 2);
         const QByteArray before = t.field("pic")->AsBytes();
         t.dialogs.files.push_back(path);
         t.click("btnPictImport");
         return Taken{before, t.field("pic")->AsBytes()};
     },
     "Unsupported or invalid picture data"},
    {"PicturePanelExport", true,
     [](DatabaseFileDoors &t, const QString &path) {
         t.selectCell(0, 2);
         t.dialogs.files.push_back(path);
         t.click("btnPictExport");
         return Taken{};
     }},
};

// The box of the refusal: the command's own error box where it has one of
// its own, else the standard error box.
RecordingDialogs::Shown RefusalBox(const Command &command, const OfferedName &offered)
{
    RecordingDialogs::Shown box;
    if (QLatin1String(command.name) == QLatin1String("MemoEditorExport")) {
        box.kind = Kind::MessageDlg;
        box.text = "Could not save text as file:\r\n" + offered.path + "\r\n" + offered.refusal;
        return box;
    }
    box.kind = Kind::ShowException;
    box.text = QStringLiteral("%1 \"%2\". %3")
                   .arg(command.writes ? "Cannot create file" : "Cannot open file", offered.path,
                        offered.refusal);
    return box;
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                  QDir::Name);
}

// Read by the test only where the file is no file of the database.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Door : public DatabaseFileDoors,
             public ::testing::WithParamInterface<std::tuple<Command, DatabaseFileName>>
{
};

TEST_P(Door, RefusesTheOpenDatabasesFilesAndTakesACopy)
{
    const auto &[command, name] = GetParam();
    const OfferedName offered = StartWith(name);
    const QString &path = offered.path;
    const FileFacts before = FactsOf(path);
    ASSERT_EQ(before.exists, name.exists) << path.toStdString();
    const QStringList entries = Entries(workFolder());

    const Taken taken = command.run(*this, path);

    if (!offered.refusal.isEmpty()) {
        const RecordingDialogs::Shown expected = RefusalBox(command, offered);
        ASSERT_FALSE(dialogs.shown.isEmpty());
        EXPECT_EQ(dialogs.last().kind, expected.kind);
        EXPECT_EQ(dialogs.last().text.toStdString(), expected.text.toStdString());
        EXPECT_EQ(taken.after, taken.before);
        EXPECT_EQ(FactsOf(path), before);
        EXPECT_EQ(Entries(workFolder()), entries);
    } else if (command.boxForACopy) {
        EXPECT_EQ(dialogs.last().text.toStdString(), command.boxForACopy);
    } else {
        EXPECT_EQ(dialogs.texts(), QStringList());
        if (command.writes)
            EXPECT_FALSE(Contents(path).startsWith(DatabaseHeader));
        else
            EXPECT_TRUE(taken.after.startsWith(DatabaseHeader));
    }
    EXPECT_TRUE(LocksKept(*win().LiteConnection1, offered.database, offered.schema));
}

INSTANTIATE_TEST_SUITE_P(EveryCommandAndName, Door,
                         ::testing::Combine(::testing::ValuesIn(Commands),
                                            ::testing::ValuesIn(DatabaseFileNames())),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// The tab files are the program's own, but a link may lead one to the
// database or to a name the engine gives one of its files: it is skipped at
// start without a message, and the close names it in its error box instead of
// writing there.
struct TabFileLink
{
    const char *name;
    const char *suffix; // empty: the database itself
    const char *journalMode;
};

void PrintTo(const TabFileLink &link, std::ostream *out)
{
    *out << link.name;
}

const TabFileLink TabFileLinks[] = {
    {"ToTheDatabase", "", "WAL"},
    {"ToItsJournalNotYetMade", "-journal", "DELETE"},
    {"ToItsWalNotYetMade", "-wal", "DELETE"},
};

class ATabFileThatLeads : public DatabaseFileDoors,
                          public ::testing::WithParamInterface<TabFileLink>
{
};

TEST_P(ATabFileThatLeads, IsNeitherReadNorWritten)
{
    const TabFileLink &link = GetParam();
    const QString tabs = programFolder() + "SQLtabs";
    QDir().mkpath(tabs);
    const QString tabFile = tabs + "/SQLite-Corvanedb-1.sql";
    const QString target = database() + link.suffix;
    ASSERT_TRUE(QFile::link(target, tabFile));
    TfrmCorvanemain &w = Start();
    w.LiteConnection1->ExecSQL(
        QStringLiteral("PRAGMA journal_mode = %1; CREATE TABLE t(x); INSERT INTO t VALUES (1);")
            .arg(link.journalMode));
    EXPECT_EQ(w.mmoSQLStatement[0]->Text(), "SQLStatement1");
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_TRUE(LocksKept(*w.LiteConnection1, database()));

    typeSql(0, SqlText);
    const FileFacts before = FactsOf(target);
    EXPECT_TRUE(Close());
    const QString refusal = *link.suffix ? RefusalOfItsFile(link.suffix, database())
                                         : RefusalOfTheDatabase(database());
    EXPECT_EQ(dialogs.texts(), QStringList("Error on saving SQL:\r\nCannot create file \"" +
                                           tabFile + "\". " + refusal));
    EXPECT_EQ(FactsOf(target).inode, before.inode);
    EXPECT_EQ(RunInAnotherProgram(database(), "SELECT count(*) FROM kept"), "102");
}

INSTANTIATE_TEST_SUITE_P(EveryLink, ATabFileThatLeads, ::testing::ValuesIn(TabFileLinks),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
