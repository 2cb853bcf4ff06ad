/*
 * Provides gtest assertions about layout: whether a button, label or group box has room for its
 * whole text, whether two widgets stand apart horizontally, and whether a window title fits beside
 * the title-bar buttons. Each assertion compares the width the text needs, from font metrics, with
 * the room the style or widget leaves. On failure it names the widget and gives both numbers.
 */
#include "support/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace {

QString Name(const QWidget *widget)
{
    // Unnamed widgets are named by their class, so a failure message always identifies one.
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The room a button draws its caption in.
int ButtonRoom(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle *style = button->style();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        // The flag lets the style take the default button's extra frame out of the contents
        // rectangle; without it the room would be overstated.
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    // Other buttons lose one frame width at each side.
    return button->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
}

int LabelRoom(const QLabel *label)
{
    int indent = label->indent();
    // A negative indent is the label's default: half the width of an 'x' when it has a frame, else
    // none.
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    return label->contentsRect().width() - 2 * label->margin() - indent;
}

} // namespace

::testing::AssertionResult ShowsWholeText(const QWidget *widget, const QString &text)
{
    if (!widget)
        return ::testing::AssertionFailure() << "no widget";
    if (!widget->isVisible())
        return ::testing::AssertionFailure() << Name(widget).toStdString() << " is not shown";
    const QFontMetrics metrics = widget->fontMetrics();
    // With TextShowMnemonic a single '&' marker takes no width, as on screen.
    int need = metrics.size(Qt::TextShowMnemonic, text).width();
    int room = widget->width();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        // For buttons, the style's button margin is added to what the text needs.
        need += button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        room = ButtonRoom(button);
    } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        // A label's text is measured as it stands, as one line, without mnemonic handling.
        need = metrics.horizontalAdvance(text);
        room = LabelRoom(label);
    } else if (qobject_cast<const QGroupBox *>(widget)) {
        // The title starts after the frame's corner and ends before the other one.
        room -= 2 * metrics.averageCharWidth();
    }
    // An exact fit passes: a text needing 80 pixels in 80 pixels of room succeeds.
    if (need <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Name(widget).toStdString() << " shows \"" << text.toStdString() << "\" in " << room
           << " pixels but needs " << need;
}

::testing::AssertionResult ShowsWholeText(const QWidget *widget)
{
    // Measures the widget's own text; any other widget type fails, as there is nothing to measure.
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return ShowsWholeText(widget, button->text());
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return ShowsWholeText(widget, label->text());
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return ShowsWholeText(widget, box->title());
    return ::testing::AssertionFailure() << "no text to measure";
}

::testing::AssertionResult DoNotOverlap(const QWidget *left, const QWidget *right, int gap)
{
    const QWidget *window = left->window();
    // Both positions are mapped into the window, so widgets with different parents compare in one
    // coordinate system.
    const QRect a(left->mapTo(window, QPoint()), left->size());
    const QRect b(right->mapTo(window, QPoint()), right->size());
    // The left rectangle is widened to the right by gap: with gap 4, a widget ending at x 99 needs
    // the other to start at 104 or later. Rectangles that share no rows never fail.
    if (!a.adjusted(0, 0, gap, 0).intersects(b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Name(left).toStdString() << " [" << a.left() << ".." << a.right() << "] overlaps "
           << Name(right).toStdString() << " [" << b.left() << ".." << b.right() << "]";
}

::testing::AssertionResult TitleFits(const QWidget *window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Each title-bar button is taken as the bold font's height plus 4, and at least 16 pixels;
    // four of them are added to the title width. For example, a height of 14 gives 18 per button,
    // 72 in all.
    const int button = qMax(metrics.height() + 4, 16);
    const int need = metrics.horizontalAdvance(window->windowTitle()) + 4 * button;
    if (need <= window->width())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "title \"" << window->windowTitle().toStdString() << "\" needs " << need
           << " pixels in a window " << window->width() << " wide";
}
