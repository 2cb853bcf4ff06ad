#pragma once

#include <QFlags>
#include <QString>

// What a search needs of a memo. Positions and lengths count the UTF-16
// characters of text(), where a line break is the two characters CR LF.
class SearchableMemo
{
public:
    virtual ~SearchableMemo() = default;
    virtual QString text() const = 0;
    virtual int selStart() const = 0;
    virtual int selLength() const = 0;
    // Selects the range and scrolls it into view.
    virtual void setSelection(int start, int length) = 0;
    virtual void setFocus() = 0;
};

enum TFindOption {
    foIgnoreCase = 1, // folds a..z and A..Z only
    foFromStart = 2,
    foWrapAround = 4,
};
Q_DECLARE_FLAGS(TFindOptions, TFindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFindOptions)

// Finds searchString behind the current selection (from the start with
// foFromStart; again from the start when nothing follows and foWrapAround is
// set), selects the hit and focuses the memo. An empty search string finds
// nothing and leaves selection and focus alone.
bool FindInMemo(SearchableMemo &memo, const QString &searchString, TFindOptions options);
