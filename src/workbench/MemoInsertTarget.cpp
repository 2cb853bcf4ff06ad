/*
 * Adapts a TMemo to InsertTarget. Cut and paste go through a ClipboardService, and its
 * EClipboardError is swallowed, so a failing clipboard leaves the memo unchanged.
 */
#include "workbench/MemoInsertTarget.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Memo.h"

MemoInsertTarget::MemoInsertTarget(TMemo &memo, ClipboardService &clipboard,
                                   TLoneBreaks pastedLoneBreaks)
    : m_memo(memo), m_clipboard(clipboard), m_pastedLoneBreaks(pastedLoneBreaks)
{
}

int MemoInsertTarget::selLength() const { return m_memo.SelLength(); }

QString MemoInsertTarget::selText() const { return m_memo.SelText(); }

void MemoInsertTarget::cutToClipboard()
{
    if (m_memo.SelLength() == 0)
        return;
    try {
        m_clipboard.WriteText(m_memo.SelText());
    } catch (const EClipboardError &) {
        return;  // the selection stays where it is
    }
    // The selection is deleted only after the copy succeeded, so a failed copy loses no text.
    m_memo.SetSelText(QString());
}

void MemoInsertTarget::pasteFromClipboard()
{
    QString text;
    try {
        if (!m_clipboard.HasText())
            return;
        text = m_clipboard.ReadText();
    } catch (const EClipboardError &) {
        return;
    }
    // Lone CR or LF in the pasted text follow m_pastedLoneBreaks. An empty clipboard text replaces
    // the selection with nothing.
    m_memo.SetSelText(text, m_pastedLoneBreaks);
    m_memo.ensureCursorVisible();
}
