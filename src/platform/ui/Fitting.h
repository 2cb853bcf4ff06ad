#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QLabel;

// The forms give their controls the widths they had with the Windows fonts.
// Those widths are minimums: where a text needs more room in the font the
// control draws with, the control grows. These measure that room.

// The width a button needs to show its caption whole: the caption in the
// button's font plus the style's margins around it.
int ButtonWidthForCaption(const QAbstractButton &button);

// The width a label needs to show the text whole (frame, margin and indent included).
int LabelWidthForText(const QLabel &label, const QString &text);

// The width a label needs for the widest of the texts it can show.
int LabelWidthForTexts(const QLabel &label, const QStringList &texts);

// Raises each button's minimum width to what its caption needs.
void FitButtonsToCaptions(std::initializer_list<QAbstractButton *> buttons);

// Raises a label's minimum width to what the widest of its texts needs.
void FitLabelToTexts(QLabel &label, const QStringList &texts);

// The width of a window whose title bar shows the caption whole: the caption
// in a bold title font beside the window icon and three title-bar buttons.
int TitleBarWidth(const QString &caption);
