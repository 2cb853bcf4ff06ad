#include "platform/registry/Registry.h"
#include "shell/Settings.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

const QByteArray Section = "[HKEY_CURRENT_USER\\Software\\Kelvarro\\SQCorvane\\Mode]\n";

QString ColName(int slot)
{
    return QStringLiteral("Col%1Width").arg(slot, 2, 10, QChar(u'0'));
}

// Every value of the key, stored and readable, each with a value of its own.
std::map<QString, QByteArray> FullStore()
{
    std::map<QString, QByteArray> values = {
        {"ColorGridLines", "dword:00000001"},    {"MainFormTop", "dword:0000000b"},
        {"MainFormLeft", "dword:fffffff8"},      {"MainFormHeight", "dword:0000000d"},
        {"MainFormWidth", "dword:0000000e"},     {"PanelTopHeight", "dword:0000000f"},
        {"MainFormMaximized", "dword:00000001"}, {"TablesListView", "dword:00000001"},
        {"PictPanelWidth", "dword:00000010"},    {"PictPanelDisplay", "dword:00000001"},
        {"DBGridFont", "\"Verdana\""},           {"DBGridFontSize", "dword:00000009"},
        {"DBGridAutoEdit", "dword:00000001"},    {"ReuseSavedWidths", "dword:00000001"},
        {"SavedColCount", "dword:0000001e"},     {"TitleFontBold", "dword:00000001"},
    };
    for (int slot = 0; slot < 25; ++slot)
        values[ColName(slot)] =
            "dword:" + QByteArray::number(100 + slot, 16).rightJustified(8, '0');
    return values;
}

// Fields as the load finds them, each distinct from what the store holds and
// from what a failing group sets.
MainSettings Sentinels()
{
    MainSettings s;
    s.ColorGridLines = true; // group 1 failure sets false
    s.MainFormTop = 1;
    s.MainFormLeft = 2;
    s.MainFormHeight = 3;
    s.MainFormWidth = 4;
    s.PanelTopHeight = 5;
    s.MainFormMaximized = 6;
    s.TablesListView = false;
    s.PictPanelWidth = 7;
    s.PictPanelDisplay = false;
    s.DBGridFont = "initial";
    s.DBGridFontSize = 99;
    s.DBGridAutoEdit = true;
    s.SavedColWidths.fill(-1);
    s.SavedColCount = -1;
    s.TitleFontBold = true;
    return s;
}

std::array<int, 25> StoredWidths()
{
    std::array<int, 25> widths{};
    for (int slot = 0; slot < 25; ++slot)
        widths[slot] = 100 + slot;
    return widths;
}

class RegistrySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = qgetenv("CORVANE_REGISTRY_PATH");
        qputenv("CORVANE_REGISTRY_PATH", storePath().toUtf8());
    }
    void TearDown() override { qputenv("CORVANE_REGISTRY_PATH", m_saved); }

    QString storePath() const { return folder.file("registry.reg"); }
    QByteArray store() const { return folder.read("registry.reg"); }

    // The full store with some values changed; an empty text removes a value.
    void writeStore(const std::map<QString, QByteArray> &changes) const
    {
        std::map<QString, QByteArray> values = FullStore();
        for (const auto &[name, data] : changes)
            values[name] = data;
        QByteArray text = Section;
        for (const auto &[name, data] : values) {
            if (!data.isEmpty())
                text += '"' + name.toUtf8() + "\"=" + data + '\n';
        }
        folder.write("registry.reg", text);
    }

    MainSettings load(const std::map<QString, QByteArray> &changes, std::optional<bool> *reuse)
    {
        writeStore(changes);
        MainSettings settings = Sentinels();
        *reuse = LoadRegistrySettings(settings);
        return settings;
    }

    TestFolder folder;

private:
    QByteArray m_saved;
};

// The values of groups 2 to 8 as a full store gives them.
void ExpectGroupsRead(const MainSettings &s, const std::optional<bool> &reuse)
{
    EXPECT_EQ(s.MainFormTop, 11);
    EXPECT_EQ(s.MainFormLeft, -8);
    EXPECT_EQ(s.MainFormHeight, 13);
    EXPECT_EQ(s.MainFormWidth, 14);
    EXPECT_EQ(s.PanelTopHeight, 15);
    EXPECT_EQ(s.MainFormMaximized, 1);
    EXPECT_TRUE(s.TablesListView);
    EXPECT_EQ(s.PictPanelWidth, 16);
    EXPECT_TRUE(s.PictPanelDisplay);
    EXPECT_EQ(s.DBGridFont, "Verdana");
    EXPECT_EQ(s.DBGridFontSize, 9);
    EXPECT_TRUE(s.DBGridAutoEdit);
    EXPECT_EQ(reuse, std::optional<bool>(true));
    EXPECT_EQ(s.SavedColWidths, StoredWidths());
    EXPECT_EQ(s.SavedColCount, 30);
    EXPECT_TRUE(s.TitleFontBold);
}

} // namespace

TEST_F(RegistrySettingsTest, AFullKeyIsReadWhole)
{
    std::optional<bool> reuse;
    const MainSettings s = load({}, &reuse);
    EXPECT_TRUE(s.ColorGridLines);
    ExpectGroupsRead(s, reuse);
}

// First start: the key is created empty, every group fails at its first value.
TEST_F(RegistrySettingsTest, FirstStartCreatesTheKeyAndTakesEachGroupsDefault)
{
    MainSettings s = Sentinels();
    EXPECT_EQ(LoadRegistrySettings(s), std::optional<bool>(false));
    EXPECT_EQ(store(), Section);
    EXPECT_FALSE(s.ColorGridLines);
    EXPECT_EQ(s.MainFormTop, 1); // group 2 keeps what the fields held
    EXPECT_EQ(s.PictPanelWidth, 7);
    EXPECT_EQ(s.DBGridFont, ""); // a missing text is no failure
    EXPECT_EQ(s.DBGridFontSize, 8);
    EXPECT_FALSE(s.DBGridAutoEdit);
    EXPECT_EQ(s.SavedColCount, -1); // group 7 keeps what the fields held
    EXPECT_FALSE(s.TitleFontBold);
}

TEST_F(RegistrySettingsTest, AKeyThatCannotBeCreatedLeavesEveryField)
{
    ASSERT_TRUE(QDir().mkpath(storePath())); // a directory where the file must go
    MainSettings s = Sentinels();
    EXPECT_EQ(LoadRegistrySettings(s), std::nullopt);
    EXPECT_TRUE(s.ColorGridLines);
    EXPECT_EQ(s.DBGridFont, "initial");
    EXPECT_EQ(s.DBGridFontSize, 99);
    EXPECT_TRUE(s.TitleFontBold);

    // The save writes nothing and does not fail.
    EXPECT_NO_THROW(SaveRegistrySettings(s, false, 1, 2, 3, 4, 5, "Arial", true, 6));
    EXPECT_TRUE(QDir(storePath()).isEmpty());
}

// A missing value and a value of the other type in each group: the group's
// default is set, its values read before stay, the rest of it is not read,
// and the next groups are read.
TEST_F(RegistrySettingsTest, EachReadGroupFailsOnItsOwn)
{
    const QByteArray missing;
    const QByteArray text = "\"7\"";
    const QByteArray integer = "dword:00000007";
    for (const QByteArray &bad : {missing, text}) {
        const char *kind = bad.isEmpty() ? "missing" : "text";
        std::optional<bool> reuse;

        MainSettings s = load({{"ColorGridLines", bad}}, &reuse);
        EXPECT_FALSE(s.ColorGridLines) << kind;
        ExpectGroupsRead(s, reuse);

        s = load({{"MainFormTop", bad}}, &reuse);
        const MainSettings initial = Sentinels();
        EXPECT_EQ(s.MainFormTop, initial.MainFormTop) << kind;
        EXPECT_EQ(s.MainFormLeft, initial.MainFormLeft) << kind;
        EXPECT_EQ(s.MainFormMaximized, initial.MainFormMaximized) << kind;
        EXPECT_FALSE(s.TablesListView) << kind;
        EXPECT_EQ(s.PictPanelWidth, initial.PictPanelWidth) << kind;
        EXPECT_FALSE(s.PictPanelDisplay) << kind;
        EXPECT_EQ(s.DBGridFontSize, 9) << kind;
        EXPECT_TRUE(s.TitleFontBold) << kind;

        s = load({{"PanelTopHeight", bad}}, &reuse);
        EXPECT_EQ(s.MainFormWidth, 14) << kind; // read before the failure
        EXPECT_EQ(s.PanelTopHeight, initial.PanelTopHeight) << kind;
        EXPECT_EQ(s.MainFormMaximized, initial.MainFormMaximized) << kind;
        EXPECT_EQ(s.DBGridFont, "Verdana") << kind;

        s = load({{"DBGridFontSize", bad}}, &reuse);
        EXPECT_EQ(s.DBGridFontSize, 8) << kind;
        EXPECT_TRUE(s.DBGridAutoEdit) << kind;

        s = load({{"DBGridAutoEdit", bad}}, &reuse);
        EXPECT_FALSE(s.DBGridAutoEdit) << kind;
        EXPECT_EQ(reuse, std::optional<bool>(true)) << kind;

        s = load({{"ReuseSavedWidths", bad}}, &reuse);
        EXPECT_EQ(reuse, std::optional<bool>(false)) << kind;
        EXPECT_EQ(s.SavedColCount, 30) << kind;

        s = load({{"Col11Width", bad}}, &reuse);
        for (int slot = 0; slot < 25; ++slot)
            EXPECT_EQ(s.SavedColWidths[slot], slot < 11 ? 100 + slot : -1) << kind << slot;
        EXPECT_EQ(s.SavedColCount, -1) << kind;
        EXPECT_TRUE(s.TitleFontBold) << kind;

        s = load({{"SavedColCount", bad}}, &reuse);
        EXPECT_EQ(s.SavedColWidths, StoredWidths()) << kind;
        EXPECT_EQ(s.SavedColCount, -1) << kind;

        s = load({{"TitleFontBold", bad}}, &reuse);
        EXPECT_FALSE(s.TitleFontBold) << kind;
        EXPECT_EQ(s.SavedColCount, 30) << kind;
    }

    // DBGridFont: missing is the empty text; an integer fails the group.
    std::optional<bool> reuse;
    MainSettings s = load({{"DBGridFont", missing}}, &reuse);
    EXPECT_EQ(s.DBGridFont, "");
    EXPECT_EQ(s.DBGridFontSize, 9);
    s = load({{"DBGridFont", integer}}, &reuse);
    EXPECT_EQ(s.DBGridFont, "Tahoma");
    EXPECT_EQ(s.DBGridFontSize, 9);
}

// Zero bounds mean "never stored", and a picture panel width must be positive.
TEST_F(RegistrySettingsTest, ZeroBoundsAreNotTaken)
{
    std::optional<bool> reuse;
    const MainSettings s = load({{"MainFormTop", "dword:00000000"},
                                 {"MainFormMaximized", "dword:00000000"},
                                 {"PictPanelWidth", "dword:fffffffe"},
                                 {"TablesListView", "dword:00000000"}},
                                &reuse);
    EXPECT_EQ(s.MainFormTop, 1);
    EXPECT_EQ(s.MainFormLeft, -8);
    EXPECT_EQ(s.MainFormMaximized, 6);
    EXPECT_EQ(s.PictPanelWidth, 7);
    EXPECT_FALSE(s.TablesListView);
    EXPECT_TRUE(s.PictPanelDisplay); // read after them
}

TEST_F(RegistrySettingsTest, ANormalCloseWritesEveryValueInOrder)
{
    MainSettings s;
    s.ColorGridLines = true;
    s.TablesListView = true;
    s.TitleFontBold = true;
    s.DBGridFontSize = 9;
    s.SavedColCount = 30;
    s.PictPanelDisplay = true;
    for (int slot = 0; slot < 25; ++slot)
        s.SavedColWidths[slot] = 200 + slot;
    SaveRegistrySettings(s, false, 10, -8, 800, 600, 250, "Lucida Sans", true, 120);

    EXPECT_EQ(s.MainFormTop, 10);
    EXPECT_EQ(s.MainFormLeft, -8);
    EXPECT_EQ(s.MainFormWidth, 800);
    EXPECT_EQ(s.MainFormHeight, 600);
    QByteArray expected = Section + "\"ColorGridLines\"=dword:00000001\n"
                                    "\"MainFormMaximized\"=dword:00000000\n"
                                    "\"MainFormTop\"=dword:0000000a\n"
                                    "\"MainFormLeft\"=dword:fffffff8\n"
                                    "\"MainFormHeight\"=dword:00000258\n"
                                    "\"MainFormWidth\"=dword:00000320\n"
                                    "\"PanelTopHeight\"=dword:000000fa\n"
                                    "\"TablesListView\"=dword:00000001\n"
                                    "\"ReuseSavedWidths\"=dword:00000001\n"
                                    "\"TitleFontBold\"=dword:00000001\n"
                                    "\"DBGridFont\"=\"Lucida Sans\"\n"
                                    "\"DBGridFontSize\"=dword:00000009\n"
                                    "\"DBGridAutoEdit\"=dword:00000000\n";
    for (int slot = 0; slot < 25; ++slot)
        expected += '"' + ColName(slot).toUtf8() +
                    "\"=dword:" + QByteArray::number(200 + slot, 16).rightJustified(8, '0') + '\n';
    expected += "\"SavedColCount\"=dword:0000001e\n"
                "\"PictPanelDisplay\"=dword:00000001\n"
                "\"PictPanelWidth\"=dword:00000078\n";
    EXPECT_EQ(store(), expected);
}

// A maximized window writes that it is maximized and keeps the normal bounds,
// the SQL area's height and the lists switch of the last normal close.
TEST_F(RegistrySettingsTest, AMaximizedCloseWritesOnlyMainFormMaximized)
{
    MainSettings s;
    s.TablesListView = false;
    SaveRegistrySettings(s, false, 10, 20, 800, 600, 250, "Tahoma", false, 0);
    s.TablesListView = true;
    SaveRegistrySettings(s, true, 0, 0, 1920, 1080, 900, "Tahoma", false, 0);
    EXPECT_EQ(s.MainFormWidth, 1920); // the fields take the bounds all the same

    MainSettings next;
    LoadRegistrySettings(next);
    EXPECT_EQ(next.MainFormMaximized, 1);
    EXPECT_EQ(next.MainFormTop, 10);
    EXPECT_EQ(next.MainFormLeft, 20);
    EXPECT_EQ(next.MainFormWidth, 800);
    EXPECT_EQ(next.MainFormHeight, 600);
    EXPECT_EQ(next.PanelTopHeight, 250);
    EXPECT_FALSE(next.TablesListView);
}

TEST_F(RegistrySettingsTest, AllColumnWidthsAndTheOtherValuesRoundTrip)
{
    MainSettings s;
    for (int slot = 0; slot < 25; ++slot)
        s.SavedColWidths[slot] = 40 + 3 * slot;
    s.SavedColCount = 25;
    s.DBGridFontSize = 9;
    s.DBGridAutoEdit = true;
    s.PictPanelDisplay = true;
    SaveRegistrySettings(s, false, 5, 6, 700, 500, 200, "Verdana", false, 300);
    EXPECT_TRUE(store().contains("\"Col22Width\"=dword:0000006a\n"));

    MainSettings next;
    EXPECT_EQ(LoadRegistrySettings(next), std::optional<bool>(false));
    EXPECT_EQ(next.SavedColWidths, s.SavedColWidths);
    EXPECT_EQ(next.SavedColCount, 25);
    EXPECT_EQ(next.DBGridFontSize, 9);
    EXPECT_TRUE(next.DBGridAutoEdit);
    EXPECT_EQ(next.DBGridFont, "Verdana");
    EXPECT_EQ(next.PictPanelWidth, 300);
    EXPECT_TRUE(next.PictPanelDisplay);
    EXPECT_EQ(next.PanelTopHeight, 200);
    EXPECT_EQ(next.MainFormMaximized, 0);
}

// The key exists and can be read, but the store cannot be replaced (the disk
// is full): the first write raises out of the save, and the store stays as it
// was, other programs' keys included.
TEST_F(RegistrySettingsTest, AFailingWriteRaisesOutOfTheSave)
{
    const QByteArray store = Section + "\n[HKEY_CURRENT_USER\\Software\\Other]\n\"Big\"=\""
                             + QByteArray(8192, 'o') + "\"\n";
    qputenv("CORVANE_REGISTRY_PATH", folder.file("full.reg").toUtf8());
    folder.write("full.reg", store);
    MainSettings s;
    {
        const FileSizeLimit fullDisk(4096);
        EXPECT_THROW(SaveRegistrySettings(s, false, 1, 2, 3, 4, 5, "Arial", true, 6),
                     ERegistryException);
    }
    EXPECT_EQ(folder.read("full.reg"), store);
}
