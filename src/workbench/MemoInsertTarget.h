#pragma once

#include "workbench/TextInserter.h"

class ClipboardService;
class TMemo;

// An SQL memo as the inserter and the pop-up menu see it. Cut and paste go
// through the clipboard service, as the edit control's own messages go
// through the system clipboard, and like those messages they report no
// failure: a clipboard that cannot be opened leaves the memo as it was.
class MemoInsertTarget : public InsertTarget
{
public:
    MemoInsertTarget(TMemo &memo, ClipboardService &clipboard);

    int selLength() const override;
    QString selText() const override;
    void cutToClipboard() override;
    void pasteFromClipboard() override;

private:
    TMemo &m_memo;
    ClipboardService &m_clipboard;
};
