#pragma once

class ClipboardService;
class InsertTarget;

// Enabled states of the SQL memos' pop-up items "Copy Selected Text", "Cut
// Selected Text" and "Paste Copied Text", set each time the menu opens.
struct SQLPopupItemStates
{
    bool copyEnabled;
    bool cutEnabled;
    bool pasteEnabled;
};

// Copy and cut need a selection in the target (nullptr: no target); paste
// needs text on the clipboard.
SQLPopupItemStates PopMnuSQLPopupStates(const InsertTarget *target, bool clipboardHasText);

// "Copy Selected Text": the target's selected text replaces whatever the
// clipboard holds. Clipboard failures propagate. Nothing happens without a
// target.
void CopySelectedText(const InsertTarget *target, ClipboardService &clipboard);
