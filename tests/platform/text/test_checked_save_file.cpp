#include "platform/core/Exception.h"
#include "platform/text/CheckedSaveFile.h"
#include "platform/text/TextFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace {

const QByteArray OldBytes = "old contents";

QStringList Entries(const TestFolder &folder)
{
    return QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                         QDir::Name);
}

QString CannotWrite(const QString &path, int code)
{
    return QStringLiteral("Cannot write file \"%1\". %2")
        .arg(path, QString::fromLocal8Bit(std::strerror(code)));
}

mode_t Mode(const QString &path)
{
    struct stat facts{};
    ::stat(QFile::encodeName(path).constData(), &facts);
    return facts.st_mode & 07777;
}

} // namespace

// Writes meet a full disk (a file-size cap) in each way the program writes:
// whole, or streamed in pieces. Only a write that outgrows Qt's 16 KB buffer
// used to be noticed.
TEST(CheckedSaveFile, AFullDiskThrowsAndTheOldFileKeepsItsBytes)
{
    const struct
    {
        const char *what;
        std::function<void(const QString &, const QByteArray &)> write;
    } writers[] = {
        {"whole", [](const QString &path, const QByteArray &bytes) {
             WriteFileAtomically(path, bytes);
         }},
        {"in 1000-byte pieces", [](const QString &path, const QByteArray &bytes) {
             CheckedSaveFile file(path);
             for (qsizetype at = 0; at < bytes.size(); at += 1000)
                 file.write(bytes.mid(at, 1000));
             file.Commit();
         }},
    };
    const struct
    {
        const char *what;
        qsizetype bytes;
        rlim_t cap;
    } sizes[] = {
        {"under the buffer", 12 * 1024, 8 * 1024},
        {"past it", 200 * 1024, 64 * 1024},
    };
    for (const auto &writer : writers) {
        for (const auto &size : sizes) {
            SCOPED_TRACE(std::string(writer.what) + ", " + size.what);
            TestFolder folder;
            folder.write("f.txt", OldBytes);
            try {
                const FileSizeLimit fullDisk(size.cap);
                writer.write(folder.file("f.txt"), QByteArray(size.bytes, 'n'));
                ADD_FAILURE() << "no failure";
            } catch (const EFileError &e) {
                EXPECT_EQ(e.Message(), CannotWrite(folder.file("f.txt"), EFBIG));
            }
            EXPECT_EQ(folder.read("f.txt"), OldBytes);
            EXPECT_EQ(Entries(folder), QStringList{"f.txt"});
        }
    }
}

// The write that fails says so at once, and every later one too: a streamed
// writer stops there.
TEST(CheckedSaveFile, AFailedWriteReturnsMinusOneWithTheWholeMessage)
{
    TestFolder folder;
    CheckedSaveFile file(folder.file("f.txt"));
    const FileSizeLimit fullDisk(4096);
    EXPECT_EQ(file.write(QByteArray(3000, 'a')), 3000);
    EXPECT_EQ(file.write(QByteArray(3000, 'b')), -1);
    EXPECT_EQ(file.errorString(), CannotWrite(folder.file("f.txt"), EFBIG));
    EXPECT_EQ(file.write(QByteArray(1, 'c')), -1);
}

// Nothing reaches the target unless committed, also when a throw ends the writing.
TEST(CheckedSaveFile, WithoutACommitTheOldFileStays)
{
    TestFolder folder;
    folder.write("f.txt", OldBytes);
    try {
        CheckedSaveFile file(folder.file("f.txt"));
        file.write("half of it");
        throw EFileError("the rows could not be read");
    } catch (const EFileError &) {
    }
    EXPECT_EQ(folder.read("f.txt"), OldBytes);
    EXPECT_EQ(Entries(folder), QStringList{"f.txt"});
}

// What a plain write would do stays: a link keeps pointing at the file it
// names, the file keeps its permission bits, a new file gets the umask's.
TEST(CheckedSaveFile, ReplacesTheLinkedFileAndKeepsItsMode)
{
    TestFolder folder;
    QDir().mkpath(folder.file("real"));
    folder.write("real/f.txt", OldBytes);
    ASSERT_TRUE(QFile::link(folder.file("real/f.txt"), folder.file("link.txt")));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.file("real/f.txt")).constData(), 0640), 0);

    WriteFileAtomically(folder.file("link.txt"), "new");

    EXPECT_EQ(QFileInfo(folder.file("link.txt")).symLinkTarget(), folder.file("real/f.txt"));
    EXPECT_EQ(folder.read("real/f.txt"), "new");
    EXPECT_EQ(Mode(folder.file("real/f.txt")), mode_t(0640));
    EXPECT_EQ(Entries(folder), QStringList({"link.txt", "real"}));

    const mode_t mask = ::umask(022);
    WriteFileAtomically(folder.file("new.txt"), "new");
    ::umask(mask);
    EXPECT_EQ(Mode(folder.file("new.txt")), mode_t(0644));
}
