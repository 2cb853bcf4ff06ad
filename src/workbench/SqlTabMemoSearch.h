#pragma once

#include "platform/ui/Memo.h"
#include "workbench/MemoSearch.h"

// A tab's memo as the search sees it; the memo already counts in CR LF.
class SqlTabMemoSearch : public SearchableMemo
{
public:
    explicit SqlTabMemoSearch(TMemo &memo) : m_memo(memo) {}
    QString text() const override { return m_memo.Text(); }
    int selStart() const override { return m_memo.SelStart(); }
    int selLength() const override { return m_memo.SelLength(); }
    void setSelection(int start, int length) override { m_memo.SetSelection(start, length); }
    void setFocus() override { m_memo.setFocus(); }

private:
    TMemo &m_memo;
};
