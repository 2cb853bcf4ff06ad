// Memo and picture exports replace their file whole or not at all.
#include "test_memo_support.h"
#include "test_picture_panel_support.h"

#include "support/FileSizeLimit.h"

#include <QDir>

namespace {

using Kind = RecordingDialogs::Kind;

// Bytes placed in the target beforehand; each halfway-failure test expects to read exactly these
// back after the failed export.
const QByteArray OldContents = "old contents";

// Every entry of a folder, hidden ones too.
QStringList Entries(const QString &folder)
{
    // Hidden entries are listed so that a dot-named leftover from a failed export still changes
    // the list; sorting by name makes two listings comparable with ==.
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                  QDir::Name);
}

// Targets whose writing fails before a byte is written, with what stands in
// the way: a folder, a missing folder, a file where a folder must be.
QStringList UnwritableTargets(const QString &folder)
{
    // "taken" is a folder standing at the target name itself, so it cannot be opened as a file.
    QDir().mkpath(folder + "/taken");
    // Opening write-only creates "plain" as an empty file; a path below it cannot be created
    // because a file cannot hold children.
    QFile file(folder + "/plain");
    file.open(QIODevice::WriteOnly);
    // The middle target fails because the folder "missing" is never created.
    return {folder + "/taken", folder + "/missing/out.txt", folder + "/plain/out.txt"};
}

using MemoExportFile = MemoWindow;

TEST_F(MemoExportFile, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    // 200000 characters is more than three times the 65536 limit set below, so the export has to
    // fail after part of the text is written.
    startWith(QString(200000, QLatin1Char('m')));
    show();
    const QString target = folder.file("out.txt");
    writeFile("out.txt", OldContents);
    const QStringList before = Entries(folder.path());
    dialogs.files.push_back(target);
    {
        // The braces scope the limit to the export click alone, so it no longer holds when the
        // file is read back.
        FileSizeLimit limit(65536);
        memo().btnExport->click();
    }
    EXPECT_EQ(dialogs.last().text, "Could not save text as file:\r\n" + target);
    EXPECT_EQ(readFile(target), OldContents);
    // The same entries as before the export means no partial or temporary file was left beside the
    // target.
    EXPECT_EQ(Entries(folder.path()), before);
}

TEST_F(MemoExportFile, AFileThatCannotBeCreatedIsReportedAndNothingIsLeft)
{
    startWith(QStringLiteral("abc"));
    show();
    // The three targets sit in their own subfolder "out", so the listing below sees only what the
    // export could have created there.
    const QStringList targets = UnwritableTargets(folder.file("out"));
    const QStringList before = Entries(folder.file("out"));
    for (const QString &target : targets) {
        dialogs.files.push_back(target);
        memo().btnExport->click();
        EXPECT_EQ(dialogs.last().text, "Could not save text as file:\r\n" + target);
        EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    }
    EXPECT_EQ(Entries(folder.file("out")), before);
    // The export must not have placed a file inside the folder that was named as its target.
    EXPECT_TRUE(Entries(folder.file("out/taken")).isEmpty());
}

using PictureExportFile = PicturePanel;

TEST_F(PictureExportFile, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    StartWithPictures();
    select(0);
    data().Edit();
    const QByteArray big = PictureBytes("BMP", 256, 256);
    // The 256×256 bitmap is checked to be more than twice the limit, so the write fails midway
    // rather than at its last bytes.
    ASSERT_GT(big.size(), 2 * 65536);
    pic()->SetAsBytes(big);
    const QString target = writeFile("out.bmp", OldContents);
    const QStringList before = Entries(workFolder());
    dialogs.files = {target};
    {
        FileSizeLimit limit(65536);
        click("btnPictExport");
    }
    EXPECT_EQ(dialogs.last().kind, Kind::ShowException);
    EXPECT_TRUE(dialogs.last().text.contains(target)) << dialogs.last().text.toStdString();
    EXPECT_EQ(readFile(target), OldContents);
    EXPECT_EQ(Entries(workFolder()), before);
}

TEST_F(PictureExportFile, AFileThatCannotBeCreatedIsReportedAndNothingIsLeft)
{
    StartWithPictures();
    select(0);
    const QStringList targets = UnwritableTargets(workFolder() + "/out");
    const QStringList before = Entries(workFolder() + "/out");
    for (const QString &target : targets) {
        dialogs.files = {target};
        click("btnPictExport");
        // Streaming the target into the failure output shows which of the three cases went wrong.
        EXPECT_EQ(dialogs.last().kind, Kind::ShowException) << target.toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(target)) << dialogs.last().text.toStdString();
    }
    EXPECT_EQ(Entries(workFolder() + "/out"), before);
    EXPECT_TRUE(Entries(workFolder() + "/out/taken").isEmpty());
}

} // namespace
