/*
 * Tests the file layer. WriteFileAtomically stores bytes at a path, and ReadFileBytes and
 * ReadTextFile read them back. Failures raise EFileError, whose message gives the operation, the
 * quoted path and the system's reason. After a failed write the tests check the folder listing, so
 * a leftover target or temporary file would show.
 */
#include "platform/core/Exception.h"
#include "platform/text/TextFile.h"
#include "support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(TextFile, WritesAndReadsBack)
{
    TestFolder folder;
    const QString path = folder.file("t.sql");
    // The text is encoded before writing, so the file holds the UTF-8 mark and then the text;
    // ReadTextFile drops the mark and reports Utf8Bom.
    WriteFileAtomically(path, EncodeUtf8Bom(QStringLiteral("select '\u00E9';")));
    EXPECT_EQ(folder.read("t.sql"), QByteArray("\xEF\xBB\xBFselect '\xC3\xA9';"));
    TextEncoding detected{};
    EXPECT_EQ(ReadTextFile(path, &detected), QStringLiteral("select '\u00E9';"));
    EXPECT_EQ(detected, TextEncoding::Utf8Bom);

    // A shorter write replaces the whole file, with no tail left over from the longer content.
    WriteFileAtomically(path, "short");
    EXPECT_EQ(folder.read("t.sql"), QByteArray("short"));
}

// The message names the file and the system's reason; the failing write
// leaves no file and no temporary file behind.
TEST(TextFile, FailuresThrowWithTheFileAndTheReason)
{
    // Each path fails for its own system reason; reading and writing report the same reason and
    // differ only in the message prefix.
    TestFolder folder;
    QDir(folder.path()).mkdir("dir.sql");
    folder.write("plain", "x");
    struct Case
    {
        QString path;
        QString reason;
    } cases[] = {
        {folder.file("dir.sql"), "Is a directory"},
        {folder.file("missing/x.sql"), "No such file or directory"},
        {folder.file("plain/x.sql"), "Not a directory"},
    };
    for (const Case &c : cases) {
        try {
            WriteFileAtomically(c.path, "abc");
            ADD_FAILURE() << "no failure writing " << c.path.toStdString();
        } catch (const EFileError &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Cannot create file \"%1\". %2").arg(c.path, c.reason));
        }
        try {
            ReadFileBytes(c.path);
            ADD_FAILURE() << "no failure reading " << c.path.toStdString();
        } catch (const EFileError &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Cannot open file \"%1\". %2").arg(c.path, c.reason));
        }
    }
    // Only the two entries made at the start remain, and the directory target stays empty.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"dir.sql", "plain"}));
    EXPECT_TRUE(QDir(folder.file("dir.sql")).isEmpty());
}

// The temporary file's name is cut to fit beside a long name (at a
// character's start); a name the folder cannot hold fails at the last step
// and leaves nothing.
TEST(TextFile, LongNamesAreWrittenAndTooLongOnesLeaveNothing)
{
    TestFolder folder;
    // 'a' takes 1 byte and each é takes 2, so the name is 1 + 127 × 2 = 255 bytes.
    const QString longest = u'a' + QString(127, QChar(0xE9)); // 255 bytes in UTF-8
    folder.write(longest, "old contents");
    WriteFileAtomically(folder.file(longest), "new");
    EXPECT_EQ(folder.read(longest), QByteArray("new"));

    const QString tooLong = QString(256, u'n');
    try {
        WriteFileAtomically(folder.file(tooLong), "new");
        ADD_FAILURE() << "no failure";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.Message(),
                  "Cannot write file \"" + folder.file(tooLong) + "\". File name too long");
    }
    // Hidden entries are listed so that a leftover temporary file would show even if its name
    // starts with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{longest});
}
