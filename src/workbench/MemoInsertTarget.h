#pragma once

#include "platform/ui/Memo.h"
#include "workbench/TextInserter.h"

class ClipboardService;

// An SQL memo as the inserter and the pop-up menu see it. Cut and paste go
// through the clipboard service, as the edit control's own messages go
// through the system clipboard, and like those messages they report no
// failure: a clipboard that cannot be opened leaves the memo as it was.
//
// The user's paste takes the desktop's text as it comes, where a lone LF is a
// line break. The text inserter pastes the program's own texts, whose lines
// are joined by CR LF: a lone CR or LF in them belongs to a name read from the
// database and must stay in the text as itself.
class MemoInsertTarget : public InsertTarget
{
public:
    MemoInsertTarget(TMemo &memo, ClipboardService &clipboard,
                     TLoneBreaks pastedLoneBreaks = TLoneBreaks::BreakLines);

    int selLength() const override;
    QString selText() const override;
    void cutToClipboard() override;
    void pasteFromClipboard() override;

private:
    TMemo &m_memo;
    ClipboardService &m_clipboard;
    TLoneBreaks m_pastedLoneBreaks;
};
