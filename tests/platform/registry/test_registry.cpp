#include "platform/registry/Registry.h"
#include "support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("\\Software\\Kelvarro\\SQCorvane\\Mode");
const QByteArray Section = "[HKEY_CURRENT_USER\\Software\\Kelvarro\\SQCorvane\\Mode]\n";

// Each test gets a store file of its own.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = qgetenv("CORVANE_REGISTRY_PATH");
        qputenv("CORVANE_REGISTRY_PATH", storePath().toUtf8());
    }
    void TearDown() override { qputenv("CORVANE_REGISTRY_PATH", m_saved); }

    QString storePath() const { return folder.file("store/registry.reg"); }
    void writeStore(const QByteArray &bytes) const { folder.write("store/registry.reg", bytes); }
    QByteArray store() const { return folder.read("store/registry.reg"); }

    TestFolder folder;

private:
    QByteArray m_saved;
};

} // namespace

TEST_F(RegistryTest, StorePathFollowsTheEnvironment)
{
    EXPECT_EQ(TRegistry::StorePath(), storePath());
    qunsetenv("CORVANE_REGISTRY_PATH");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(TRegistry::StorePath(), QStringLiteral("/cfg/Kelvarro/registry.reg"));
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(TRegistry::StorePath(), QDir::homePath() + "/.config/Kelvarro/registry.reg");
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", xdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryTest, CreatesTheKeyAndKeepsIntegersAndTextsApart)
{
    {
        TRegistry registry;
        EXPECT_FALSE(registry.OpenKey(Key, false));
        ASSERT_TRUE(registry.OpenKey(Key, true));
        EXPECT_EQ(registry.CurrentPath(), QStringLiteral("Software\\Kelvarro\\SQCorvane\\Mode"));
        registry.WriteInteger("MainFormLeft", -8);
        registry.WriteInteger("Big", 0x7FFFFFFF);
        registry.WriteString("DBGridFont", "Lucida Sans");
        registry.WriteString("Tricky", "C:\\x \"q\"\r\nnext\u00E9");
        registry.CloseKey();
    }
    EXPECT_TRUE(store().contains(Section + "\"MainFormLeft\"=dword:fffffff8\n"));
    EXPECT_TRUE(store().contains("\"DBGridFont\"=\"Lucida Sans\"\n"));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(Key.toLower()));
    EXPECT_EQ(registry.ReadInteger("mainformleft"), -8);
    EXPECT_EQ(registry.ReadInteger("BIG"), 0x7FFFFFFF);
    EXPECT_EQ(registry.ReadString("DBGridFont"), QStringLiteral("Lucida Sans"));
    EXPECT_EQ(registry.ReadString("Tricky"), QStringLiteral("C:\\x \"q\"\r\nnext\u00E9"));
    EXPECT_TRUE(registry.ValueExists("dbgridfont"));
    EXPECT_FALSE(registry.ValueExists("Missing"));

    // Reads of a missing value or of a value of the other type.
    EXPECT_THROW(registry.ReadInteger("Missing"), ERegistryException);
    EXPECT_THROW(registry.ReadInteger("DBGridFont"), ERegistryException);
    EXPECT_THROW(registry.ReadString("MainFormLeft"), ERegistryException);
    EXPECT_EQ(registry.ReadString("Missing"), QString());
    EXPECT_THROW(registry.WriteInteger("X", 1), ERegistryException); // opened read-only
}

TEST_F(RegistryTest, RewritingAValueKeepsItsFirstSpellingAndItsPlace)
{
    writeStore(Section + "\"ColorGridLines\"=dword:00000001\n\"DBGridFont\"=\"Arial\"\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key, true));
    registry.WriteString("COLORGRIDLINES", "now a text");
    EXPECT_EQ(store(), Section + "\"ColorGridLines\"=\"now a text\"\n\"DBGridFont\"=\"Arial\"\n");
    EXPECT_THROW(registry.ReadInteger("ColorGridLines"), ERegistryException);
}

// Other programs' keys, values of kinds we never write, and the default value
// survive our writes; lines we cannot read are skipped, never fatal, and kept.
TEST_F(RegistryTest, OddFilesAreReadWithoutHarmAndOtherEntriesKept)
{
    writeStore("Windows Registry Editor Version 5.00\r\n\r\n"
               "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
               "@=\"default\"\r\n"
               "\"Bin\"=hex:01,02,\\\r\n  03,04\r\n"
               "\"Unclosed=\"x\r\n"
               "garbage line\r\n"
               "\"Wide\"=dword:123456789\r\n"
               "[hkey_current_user\\software\\kelvarro\\sqcorvane\\mode]\r\n"
               "\"Top\"=dword:0000000A\r\n"
               "\"Top\"=dword:00000014\r\n"
               "\"Text\"=\"unterminated\r\n"
               "[broken\r\n"
               "\xFF\xFE\x00\r\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key, true));
    EXPECT_EQ(registry.ReadInteger("Top"), 10); // the first of two counts
    EXPECT_FALSE(registry.ValueExists("Text"));
    registry.WriteInteger("Left", 5);

    const QByteArray after = store();
    EXPECT_TRUE(after.contains("[HKEY_CURRENT_USER\\Software\\Other]\n@=\"default\"\n"
                               "\"Bin\"=hex:01,02,\\\n  03,04\n\"Unclosed=\"x\ngarbage line\n"
                               "\"Wide\"=dword:123456789\n"));
    EXPECT_TRUE(after.contains("[hkey_current_user\\software\\kelvarro\\sqcorvane\\mode]\n"
                               "\"Top\"=dword:0000000a\n\"Left\"=dword:00000005\n"
                               "\"Top\"=dword:00000014\n\"Text\"=\"unterminated\n[broken\n"));

    ASSERT_TRUE(registry.OpenKey("\\Software\\Other", false));
    EXPECT_EQ(registry.ReadString(""), QStringLiteral("default"));
    EXPECT_THROW(registry.ReadString("Bin"), ERegistryException);
    EXPECT_THROW(registry.ReadInteger("Bin"), ERegistryException);
    EXPECT_THROW(registry.ReadInteger("Wide"), ERegistryException); // more than 32 bits
}

// A store edited by hand or exported elsewhere: comments, a header, blank
// lines and lines we cannot read stay where they were when a value is written.
TEST_F(RegistryTest, ARewriteKeepsTheLinesItDoesNotRead)
{
    const QByteArray before = "Windows Registry Editor Version 5.00\n"
                              "\n"
                              "; per-user settings of the scratch pad\n" +
                              Section +
                              "\"MainFormTop\"=dword:00000064\n"
                              "; set by hand\n"
                              "\"PanelTopHeight\" = dword:00000001\n"
                              "\"MainFormTop\"=dword:00000001\n"
                              "\"DBGridFont\"=\"Arial\"\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Other]\n"
                              "# not ours\n"
                              "\"X\"=dword:00000002\n";
    writeStore(before);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key, true));
    EXPECT_EQ(store(), before); // opening an existing key writes nothing
    registry.WriteInteger("MainFormTop", 7);
    registry.WriteInteger("MainFormLeft", 3);
    EXPECT_EQ(registry.ReadInteger("MainFormTop"), 7);
    EXPECT_FALSE(registry.ValueExists("PanelTopHeight"));

    QByteArray after = before;
    after.replace("\"MainFormTop\"=dword:00000064\n", "\"MainFormTop\"=dword:00000007\n");
    after.replace("\"DBGridFont\"=\"Arial\"\n",
                  "\"DBGridFont\"=\"Arial\"\n\"MainFormLeft\"=dword:00000003\n");
    EXPECT_EQ(store(), after);

    // A key added later follows the others after a blank line.
    ASSERT_TRUE(registry.OpenKey("\\Software\\New", true));
    EXPECT_EQ(store(), after + "\n[HKEY_CURRENT_USER\\Software\\New]\n");
}

// Two objects on one store (the main window and the memo editor) each re-read
// the file before writing, so neither undoes the other's values.
TEST_F(RegistryTest, TwoObjectsOnOneStoreKeepEachOthersWrites)
{
    TRegistry main;
    TRegistry memo;
    ASSERT_TRUE(main.OpenKey(Key, true));
    ASSERT_TRUE(memo.OpenKey(Key + "\\Memo", true));
    main.WriteInteger("MainFormTop", 1);
    memo.WriteInteger("PositionTop", 2);
    main.WriteInteger("MainFormLeft", 3);

    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey(Key, false));
    EXPECT_EQ(reader.ReadInteger("MainFormTop"), 1);
    EXPECT_EQ(reader.ReadInteger("MainFormLeft"), 3);
    ASSERT_TRUE(reader.OpenKey("Memo", false)); // relative to the open key
    EXPECT_EQ(reader.ReadInteger("PositionTop"), 2);
}

// A directory where the file must go, or a file where its folder must be: the
// key cannot be created, and a write to a key opened before throws, naming
// the value.
TEST_F(RegistryTest, AStoreThatCannotBeWrittenFailsOpenAndWrite)
{
    writeStore(Section);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key, true));
    QFile::remove(storePath());
    ASSERT_TRUE(QDir().mkpath(storePath()));
    EXPECT_THROW(registry.WriteString("DBGridFont", "Arial"), ERegistryException);
    EXPECT_FALSE(TRegistry().OpenKey(Key, true));

    QDir(folder.file("store")).removeRecursively();
    folder.write("store", "a file");
    try {
        registry.WriteInteger("MainFormTop", 1);
        ADD_FAILURE() << "the write did not fail";
    } catch (const ERegistryException &e) {
        EXPECT_TRUE(e.Message().contains("\"MainFormTop\"")) << e.what();
        EXPECT_TRUE(e.Message().contains("Not a directory")) << e.what();
    }
    EXPECT_FALSE(TRegistry().OpenKey(Key, true));
    EXPECT_EQ(folder.read("store"), QByteArray("a file"));
}
