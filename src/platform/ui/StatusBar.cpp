/*
 * Lays out QLabel panels side by side in the order they were added, each at its stored width and
 * the bar's full height. Panels are positioned again on every add, every width change and every
 * resize, and each resize is also announced through resized. Panels are addressed by their index
 * in that list.
 */
#include "platform/ui/StatusBar.h"

#include "platform/ui/Fitting.h"

#include <QLabel>

#include <algorithm>

TStatusBar::TStatusBar(QWidget *parent) : QFrame(parent)
{
    // The height is one text line in the bar's font plus 8 pixels.
    setFixedHeight(fontMetrics().height() + 8);
}

void TStatusBar::AddPanel(const QString &name, int width, Bevel bevel, const QString &text)
{
    auto *label = new QLabel(text, this);
    // For example, the third panel added with an empty name is called panel2, since two panels
    // were already in the list.
    label->setObjectName(name.isEmpty() ? QStringLiteral("panel%1").arg(m_panels.size()) : name);
    label->setFrameStyle(QFrame::Panel | (bevel == Bevel::Lowered ? QFrame::Sunken : QFrame::Raised));
    label->setTextFormat(Qt::PlainText);
    label->setIndent(2);
    m_panels.append({label, width});
    Relayout();
}

QString TStatusBar::PanelText(int index) const { return m_panels.at(index).label->text(); }

void TStatusBar::SetPanelText(int index, const QString &text) { m_panels[index].label->setText(text); }

int TStatusBar::PanelWidth(int index) const { return m_panels.at(index).width; }

void TStatusBar::SetPanelWidth(int index, int width)
{
    // A negative width becomes 0.
    m_panels[index].width = qMax(0, width);
    Relayout();
}

void TStatusBar::FitPanelToTexts(int index, const QStringList &texts)
{
    // This only widens: a panel already wider than its texts need keeps its width.
    SetPanelWidth(index, std::max(PanelWidth(index), LabelWidthForTexts(*Panel(index), texts)));
}

QLabel *TStatusBar::Panel(int index) const { return m_panels.at(index).label; }

void TStatusBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Relayout();
    emit resized();
}

void TStatusBar::Relayout()
{
    int x = 0;
    for (const PanelInfo &p : m_panels) {
        // x is the sum of the widths before this panel; for example, widths 100 and 50 place the
        // panels at 0 and 100.
        p.label->setGeometry(x, 0, p.width, height());
        x += p.width;
    }
}
