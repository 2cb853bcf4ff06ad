#include "platform/core/Exception.h"
#include "platform/text/TextFile.h"
#include "support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(TextFile, WritesAndReadsBack)
{
    TestFolder folder;
    const QString path = folder.file("t.sql");
    WriteFileAtomically(path, EncodeUtf8Bom(QStringLiteral("select '\u00E9';")));
    EXPECT_EQ(folder.read("t.sql"), QByteArray("\xEF\xBB\xBFselect '\xC3\xA9';"));
    TextEncoding detected{};
    EXPECT_EQ(ReadTextFile(path, &detected), QStringLiteral("select '\u00E9';"));
    EXPECT_EQ(detected, TextEncoding::Utf8Bom);

    WriteFileAtomically(path, "short");
    EXPECT_EQ(folder.read("t.sql"), QByteArray("short"));
}

// The message names the file and the system's reason; the failing write
// leaves no file and no temporary file behind.
TEST(TextFile, FailuresThrowWithTheFileAndTheReason)
{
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
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"dir.sql", "plain"}));
    EXPECT_TRUE(QDir(folder.file("dir.sql")).isEmpty());
}

// The last step fails (the temporary file's name would be too long): the old
// file stays whole.
TEST(TextFile, AFailingReplaceKeepsTheOldFile)
{
    TestFolder folder;
    const QString name = QString(250, u'n');
    folder.write(name, "old contents");
    try {
        WriteFileAtomically(folder.file(name), "new");
        ADD_FAILURE() << "no failure";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot write file \"" + folder.file(name) + "\". "));
        EXPECT_TRUE(e.Message().endsWith("File name too long")) << e.what();
    }
    EXPECT_EQ(folder.read(name), QByteArray("old contents"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
}
