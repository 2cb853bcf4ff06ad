/*
 * Tests TZipFile's write mode end to end: each test writes files into a TestFolder, opens an
 * archive, adds them and closes it, then reads the result back with InspectZip or as the raw file.
 * The order used is Open, Add, Close, and the tests expect the archive file to change only at
 * Close, so a full disk surfaces there, and an archive left unclosed or failing keeps the bytes of
 * the file it would replace.
 */
#include "ZipInspect.h"

#include "platform/core/Exception.h"
#include "platform/zip/ZipFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Bit 11 of the ZIP general purpose flags, set when the entry name is stored in UTF-8.
constexpr quint16 Utf8Flag = 0x0800;

// Gives a file a fixed last-write time on an even second (DOS times count
// two seconds).
void SetModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

QByteArray Compressible()
{
    // The 2000 pieces such as "row 3;" (i = 40 gives 40 % 37 = 3) repeat every 37 rows, so deflate
    // shrinks the data well.
    QByteArray data;
    for (int i = 0; i < 2000; ++i)
        data += "row " + QByteArray::number(i % 37) + ";";
    return data;
}

} // namespace

TEST(ZipFile, WritesOneDeflatedEntryNamedAfterTheFile)
{
    TestFolder folder;
    folder.write("shop(2024-03-12_090507).db3", Compressible());
    const QDateTime modified(QDate(2021, 6, 15), QTime(13, 45, 20));
    SetModified(folder.file("shop(2024-03-12_090507).db3"), modified);

    TZipFile zip;
    zip.Open(folder.file("shop.zip"), TZipMode::zmWrite);
    // An empty entry name gives the entry the file's own name, as the checks below expect.
    zip.Add(folder.file("shop(2024-03-12_090507).db3"), QString(), TZipCompression::zcDeflate);
    zip.Close();

    const ZipEntryFacts facts = InspectZip(folder.file("shop.zip"));
    EXPECT_EQ(facts.entries, 1);
    EXPECT_EQ(facts.name, "shop(2024-03-12_090507).db3");
    // 8 is the ZIP method number of deflate.
    EXPECT_EQ(facts.method, 8);
    EXPECT_EQ(facts.data, Compressible());
    // An ASCII name carries the UTF-8 flag too, in both headers.
    EXPECT_TRUE(facts.localFlags & Utf8Flag);
    EXPECT_TRUE(facts.centralFlags & Utf8Flag);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(facts.mtime), modified);

    // Another ZIP tool accepts it, CRC included.
    const QString unzip = QStandardPaths::findExecutable("unzip");
    // The check is skipped where no unzip program is found; -t tests the archive and -qq silences
    // its listing, so the output is read only when the check fails.
    if (!unzip.isEmpty()) {
        QProcess check;
        check.start(unzip, {"-tqq", folder.file("shop.zip")});
        ASSERT_TRUE(check.waitForFinished());
        EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
    }
}

TEST(ZipFile, KeepsANonAsciiNameInUtf8)
{
    TestFolder folder;
    const QString name = QStringLiteral("Käse-Übersicht(2024-01-02_030405).db3");
    folder.write(name, "bytes");

    TZipFile zip;
    zip.Open(folder.file("k.zip"), TZipMode::zmWrite);
    zip.Add(folder.file(name));
    zip.Close();

    const ZipEntryFacts facts = InspectZip(folder.file("k.zip"));
    EXPECT_EQ(facts.name, name);
    EXPECT_TRUE(facts.localFlags & Utf8Flag);
    EXPECT_TRUE(facts.centralFlags & Utf8Flag);
    EXPECT_EQ(facts.data, "bytes");
}

TEST(ZipFile, AnEmptyFileIsStillADeflatedEntry)
{
    TestFolder folder;
    folder.write("empty.db3", QByteArray());

    TZipFile zip;
    zip.Open(folder.file("e.zip"), TZipMode::zmWrite);
    zip.Add(folder.file("empty.db3"));
    zip.Close();

    const ZipEntryFacts facts = InspectZip(folder.file("e.zip"));
    EXPECT_EQ(facts.entries, 1);
    EXPECT_EQ(facts.method, 8);
    EXPECT_TRUE(facts.data.isEmpty());
}

TEST(ZipFile, ReplacesAnExistingArchive)
{
    TestFolder folder;
    folder.write("old.txt", "old");
    folder.write("new.txt", "new");
    {
        TZipFile zip;
        zip.Open(folder.file("a.zip"), TZipMode::zmWrite);
        zip.Add(folder.file("old.txt"));
        zip.Close();
    }

    TZipFile zip;
    zip.Open(folder.file("a.zip"), TZipMode::zmWrite);
    zip.Add(folder.file("new.txt"));
    zip.Close();

    const ZipEntryFacts facts = InspectZip(folder.file("a.zip"));
    // One entry, not two: a second write replaces the archive instead of adding to it.
    EXPECT_EQ(facts.entries, 1);
    EXPECT_EQ(facts.name, "new.txt");
    EXPECT_EQ(facts.data, "new");
}

TEST(ZipFile, AnArchiveNotClosedIsNotWritten)
{
    TestFolder folder;
    folder.write("x.txt", "x");
    folder.write("a.zip", "previous");
    {
        TZipFile zip;
        zip.Open(folder.file("a.zip"), TZipMode::zmWrite);
        // The TZipFile leaves scope without Close.
        zip.Add(folder.file("x.txt"));
    }
    // Nothing was written before Close, so the earlier contents stay.
    EXPECT_EQ(folder.read("a.zip"), "previous");
}

TEST(ZipFile, FailuresThrowWithLibzipsMessage)
{
    TestFolder folder;
    folder.write("x.txt", "x");

    TZipFile missingFolder;
    // Open, Add and Close all stand in the try, so the failure may come from any one of them.
    try {
        missingFolder.Open(folder.file("nowhere/a.zip"), TZipMode::zmWrite);
        missingFolder.Add(folder.file("x.txt"));
        missingFolder.Close();
        ADD_FAILURE() << "an archive in a missing folder was written";
    } catch (const EFileError &e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }

    TZipFile missingFile;
    missingFile.Open(folder.file("b.zip"), TZipMode::zmWrite);
    try {
        missingFile.Add(folder.file("absent.txt"));
        ADD_FAILURE() << "a missing file was added";
    } catch (const EFileError &e) {
        // Add itself throws here, with libzip's text for a file that does not exist.
        EXPECT_EQ(e.Message(), "No such file");
    }

    // A folder standing where the archive must go.
    QDir().mkpath(folder.file("c.zip"));
    TZipFile blocked;
    EXPECT_THROW(
        {
            blocked.Open(folder.file("c.zip"), TZipMode::zmWrite);
            blocked.Add(folder.file("x.txt"));
            blocked.Close();
        },
        EFileError);
}

// A full disk while the archive is written: the failure is reported with the
// system's reason, and an archive of that name keeps its bytes.
TEST(ZipFile, AFullDiskFailsTheCloseAndKeepsTheOldArchive)
{
    // In both cases the cap is below the data, which random bytes keep from shrinking: 12 KiB
    // against 8 KiB fails within one buffer, 512 KiB against 64 KiB after many writes.
    const struct
    {
        const char *what;
        qsizetype bytes; // not compressible
        rlim_t cap;
    } cases[] = {
        {"within a write buffer", 12 * 1024, 8 * 1024},
        {"past the cap in many writes", 512 * 1024, 64 * 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        QByteArray data(c.bytes, Qt::Uninitialized);
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(QRandomGenerator::global()->generate());
        folder.write("data.bin", data);
        folder.write("a.zip", "previous");
        TZipFile zip;
        zip.Open(folder.file("a.zip"), TZipMode::zmWrite);
        zip.Add(folder.file("data.bin"));
        try {
            // The limit lives only inside the try block, so it binds Close alone, where the
            // archive's bytes are written.
            const FileSizeLimit fullDisk(c.cap);
            zip.Close();
            ADD_FAILURE() << "the archive was written past the cap";
        } catch (const EFileError &e) {
            // EFBIG is the error a write beyond the process's file size limit gets, so its system
            // text must appear in the message.
            EXPECT_TRUE(e.Message().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
                << e.what();
        }
        EXPECT_EQ(folder.read("a.zip"), "previous");
        // Hidden files are listed too, so a leftover temporary file from the failed write would
        // show up here.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"a.zip", "data.bin"}));
    }
}
