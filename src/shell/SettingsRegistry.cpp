/*
 * Loads and saves the main window's registry values under MainSettingsRegistryKey through
 * TRegistry. Loading runs its reads in groups through ReadGroup, so a failed read costs only the
 * rest of its group and sets that group's fallback. Saving first copies the window bounds into the
 * settings, then writes every value with no guard. Both open the key with creation allowed and
 * return early if that fails.
 */
#include "shell/Settings.h"

#include "platform/registry/Registry.h"

namespace {

// Runs one read group: a failing read ends the group, sets its default and
// lets reading go on with the next group.
template <typename Read, typename OnFailure> void ReadGroup(Read read, OnFailure onFailure)
{
    try {
        // Only Exception is caught; reads earlier in the group keep the values they already
        // stored.
        read();
    } catch (const Exception &) {
        onFailure();
    }
}

QString ColWidthName(int slot)
{
    // Two digits with zero padding: slot 3 gives "Col03Width", slot 24 gives "Col24Width".
    return QStringLiteral("Col%1Width").arg(slot, 2, 10, QChar(u'0'));
}

} // namespace

std::optional<bool> LoadRegistrySettings(MainSettings &settings)
{
    TRegistry registry;
    if (!registry.OpenKey(MainSettingsRegistryKey, true))
        return std::nullopt;
    bool reuse = false;
    // Used as the fallback of groups with none: after a failure, fields read before it stay
    // changed and the rest stay as they were.
    auto none = [] {};

    ReadGroup([&] { settings.ColorGridLines = registry.ReadBool("ColorGridLines"); },
              [&] { settings.ColorGridLines = false; });
    ReadGroup(
        [&] {
            // Zero means "never stored": the window keeps its designed bounds.
            for (auto [name, field] : {std::pair{"MainFormTop", &settings.MainFormTop},
                                       {"MainFormLeft", &settings.MainFormLeft},
                                       {"MainFormHeight", &settings.MainFormHeight},
                                       {"MainFormWidth", &settings.MainFormWidth},
                                       {"PanelTopHeight", &settings.PanelTopHeight},
                                       {"MainFormMaximized", &settings.MainFormMaximized}}) {
                // Read in turn; a failure at MainFormHeight, for example, leaves Top and Left set
                // and Height through PictPanelDisplay untouched.
                if (const int value = registry.ReadInteger(name); value != 0)
                    *field = value;
            }
            settings.TablesListView = registry.ReadBool("TablesListView");
            // Only a positive width replaces the field; a stored zero or negative width keeps the
            // current one.
            if (const int width = registry.ReadInteger("PictPanelWidth"); width > 0)
                settings.PictPanelWidth = width;
            settings.PictPanelDisplay = registry.ReadBool("PictPanelDisplay");
        },
        none);
    // A missing font name reads as empty, which is no failure.
    ReadGroup([&] { settings.DBGridFont = registry.ReadString("DBGridFont"); },
              [&] { settings.DBGridFont = QStringLiteral("Tahoma"); });
    ReadGroup([&] { settings.DBGridFontSize = registry.ReadInteger("DBGridFontSize"); },
              [&] { settings.DBGridFontSize = 8; });
    ReadGroup([&] { settings.DBGridAutoEdit = registry.ReadBool("DBGridAutoEdit"); },
              [&] { settings.DBGridAutoEdit = false; });
    // The reuse option is returned to the caller and does not go into the settings.
    ReadGroup([&] { reuse = registry.ReadBool("ReuseSavedWidths"); }, [&] { reuse = false; });
    ReadGroup(
        [&] {
            // All 25 slots are read before SavedColCount, so a failing slot read leaves the later
            // slots and SavedColCount unchanged.
            for (int slot = 0; slot < int(settings.SavedColWidths.size()); ++slot)
                settings.SavedColWidths[slot] = registry.ReadInteger(ColWidthName(slot));
            settings.SavedColCount = registry.ReadInteger("SavedColCount");
        },
        none);
    ReadGroup([&] { settings.TitleFontBold = registry.ReadBool("TitleFontBold"); },
              [&] { settings.TitleFontBold = false; });

    registry.CloseKey();
    // Reached only after the key opened, so any returned value, even false, means the reads were
    // attempted.
    return reuse;
}

void SaveRegistrySettings(MainSettings &settings, bool maximized, int top, int left, int width,
                          int height, int panelTopHeight, const QString &gridFontName,
                          bool reuseMatch, int pictPanelWidth)
{
    // Copied before the key is opened, so the settings hold the bounds even if the key cannot be
    // opened.
    settings.MainFormTop = top;
    settings.MainFormLeft = left;
    settings.MainFormWidth = width;
    settings.MainFormHeight = height;

    TRegistry registry;
    // Unlike a failing write, a key that cannot be opened ends the save silently, without an
    // exception.
    if (!registry.OpenKey(MainSettingsRegistryKey, true))
        return;
    registry.WriteBool("ColorGridLines", settings.ColorGridLines);
    // A maximized window's bounds are the screen's; the normal bounds of the
    // last close stay stored for the next start.
    if (maximized) {
        // Only the flag is written; PanelTopHeight and TablesListView also keep their values from
        // the last normal close.
        registry.WriteInteger("MainFormMaximized", 1);
    } else {
        registry.WriteInteger("MainFormMaximized", 0);
        registry.WriteInteger("MainFormTop", settings.MainFormTop);
        registry.WriteInteger("MainFormLeft", settings.MainFormLeft);
        registry.WriteInteger("MainFormHeight", settings.MainFormHeight);
        registry.WriteInteger("MainFormWidth", settings.MainFormWidth);
        registry.WriteInteger("PanelTopHeight", panelTopHeight);
        registry.WriteBool("TablesListView", settings.TablesListView);
    }
    registry.WriteBool("ReuseSavedWidths", reuseMatch);
    registry.WriteBool("TitleFontBold", settings.TitleFontBold);
    // The font name comes from the caller's argument, not from settings.DBGridFont.
    registry.WriteString("DBGridFont", gridFontName);
    registry.WriteInteger("DBGridFontSize", settings.DBGridFontSize);
    registry.WriteBool("DBGridAutoEdit", settings.DBGridAutoEdit);
    // All 25 slots are written, whatever SavedColCount holds.
    for (int slot = 0; slot < int(settings.SavedColWidths.size()); ++slot)
        registry.WriteInteger(ColWidthName(slot), settings.SavedColWidths[slot]);
    registry.WriteInteger("SavedColCount", settings.SavedColCount);
    registry.WriteBool("PictPanelDisplay", settings.PictPanelDisplay);
    registry.WriteInteger("PictPanelWidth", pictPanelWidth);
    registry.CloseKey();
}
