#include "workbench/TextInserter.h"

#include "platform/ui/Clipboard.h"

#include <exception>
#include <optional>

namespace {

enum class SavedKind { None, Text, Graphic };

// The copy of a graphic is taken where the clipboard offers one; a copy that
// cannot be made only costs the graphic, not the insertion.
std::optional<ClipboardGraphic> TryCopyGraphic(ClipboardService &clipboard,
                                               TClipboardGraphicKind kind)
{
    try {
        return clipboard.CopyGraphic(kind);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

void InsertSQLText(const QString &text, ClipboardService &clipboard, InsertTarget *target,
                   QString &savedClipboardText)
{
    SavedKind saved = SavedKind::None;
    std::optional<ClipboardGraphic> graphic;
    if (clipboard.HasText()) {
        savedClipboardText = clipboard.ReadText();
        saved = SavedKind::Text;
    } else if (clipboard.HasBitmap()) {
        graphic = TryCopyGraphic(clipboard, TClipboardGraphicKind::gkBitmap);
    } else if (clipboard.HasMetafile()) {
        graphic = TryCopyGraphic(clipboard, TClipboardGraphicKind::gkMetafile);
    } else if (clipboard.HasPicture()) {
        graphic = TryCopyGraphic(clipboard, TClipboardGraphicKind::gkPicture);
    } else {
        savedClipboardText.clear();
    }
    if (graphic)
        saved = SavedKind::Graphic;

    try {
        clipboard.WriteText(text);
        if (target)
            target->pasteFromClipboard();
    } catch (const std::exception &) {
        // The text is not inserted; the clipboard is still put back below.
    }

    switch (saved) {
    case SavedKind::Text:
        clipboard.WriteText(savedClipboardText);
        break;
    case SavedKind::Graphic:
        try {
            clipboard.PutGraphic(*graphic);
        } catch (const std::exception &) {
            // The graphic is lost; the clipboard keeps the inserted text.
        }
        break;
    case SavedKind::None:
        break;
    }
}
