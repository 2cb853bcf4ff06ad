#pragma once

#include <QString>

class ClipboardService;

// What the inserter and the editor's pop-up menu need of an SQL memo.
class InsertTarget
{
public:
    virtual ~InsertTarget() = default;
    virtual int selLength() const = 0;
    virtual QString selText() const = 0;
    // Moves the selection to the clipboard.
    virtual void cutToClipboard() = 0;
    // Replaces the selection (or inserts at the caret) with the clipboard's text.
    virtual void pasteFromClipboard() = 0;
};

// Puts text at the caret of the target (nullptr: no target, nothing is pasted)
// by pasting it through the clipboard, then puts back what the clipboard held:
// its text, bitmap, metafile or picture, whichever it finds first; with none
// of them the clipboard keeps the inserted text. savedClipboardText takes the
// clipboard's former text, is cleared when it held none of the four kinds and
// stays as it was when a graphic was saved.
//
// Failures: the presence tests, reading the text and putting the text back
// throw; copying a graphic, writing and pasting the inserted text and putting
// a graphic back are allowed to fail, leaving the inserted text on the
// clipboard.
void InsertSQLText(const QString &text, ClipboardService &clipboard, InsertTarget *target,
                   QString &savedClipboardText);
