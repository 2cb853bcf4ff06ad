/*
 * Computes the smallest widths at which buttons, labels and a window's title bar show their whole
 * text, from the widget's font and style metrics. The Fit functions only raise a minimum width and
 * never lower it.
 */
#include "platform/ui/Fitting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

int ButtonWidthForCaption(const QAbstractButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle *style = button.style();
    // TextShowMnemonic measures the caption without its '&' markers.
    const int caption = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width();
    int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    const auto *push = qobject_cast<const QPushButton *>(&button);
    // An auto-default or default push button draws a default indicator, which widens its frame on
    // each side.
    if (push && (push->autoDefault() || push->isDefault()))
        frame += style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, &button);
    return caption + style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button) + 2 * frame;
}

int LabelWidthForText(const QLabel &label, const QString &text)
{
    const QFontMetrics metrics = label.fontMetrics();
    int indent = label.indent();
    // A label with a frame and no indent of its own indents by half an "x".
    if (indent < 0)
        indent = label.frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const QMargins margins = label.contentsMargins();
    // Frame and margin lie on both sides of the text, hence they are counted twice; the contents
    // margins are added as they are set.
    return metrics.horizontalAdvance(text) + indent + 2 * (label.frameWidth() + label.margin()) +
           margins.left() + margins.right();
}

int LabelWidthForTexts(const QLabel &label, const QStringList &texts)
{
    int width = 0;
    for (const QString &text : texts)
        width = std::max(width, LabelWidthForText(label, text));
    return width;
}

void FitButtonsToCaptions(std::initializer_list<QAbstractButton *> buttons)
{
    for (QAbstractButton *button : buttons)
        button->setMinimumWidth(std::max(button->minimumWidth(), ButtonWidthForCaption(*button)));
}

void FitLabelToTexts(QLabel &label, const QStringList &texts)
{
    label.setMinimumWidth(std::max(label.minimumWidth(), LabelWidthForTexts(label, texts)));
}

int TitleBarWidth(const QString &caption)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Icon and buttons are squares of the bar's height; a little air on both ends.
    const int bar = std::max(metrics.height() + 6, 18);
    return metrics.horizontalAdvance(caption) + 4 * bar + 2 * metrics.averageCharWidth();
}
