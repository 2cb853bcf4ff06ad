/*
 * Builds a strip of tool buttons, one per row of the Buttons table, and turns a click on each into
 * the matching call on the dataset of the bound data source through BtnClick. SetDataSource
 * follows the source's dataset changes and its destruction through Rebind, which moves the dataset
 * signal connections to the new dataset so that UpdateButtons recomputes which buttons are enabled
 * after each state, cursor, layout or row change. Which buttons show is a flag set, and
 * LayoutButtons shares the widget's width among the shown ones on every resize or visibility
 * change. Each click runs inside Guarded, then UpdateButtons runs.
 */
#include "platform/db/DBNavigator.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/HandlerGuard.h"

#include <QToolButton>

namespace {

// One row of the button table: the flag the button answers to, its object name, the text it shows
// and its tooltip.
struct ButtonInfo
{
    TNavigateBtn button;
    const char *name;
    const char *glyph;
    const char *hint;
};

// The order here is the buttons' left-to-right order, since the constructor appends to m_buttons
// in this order and LayoutButtons places them in m_buttons order.
const ButtonInfo Buttons[] = {
    {nbFirst, "nbFirst", "|\u25C0", "First record"},
    {nbPrior, "nbPrior", "\u25C0", "Prior record"},
    {nbNext, "nbNext", "\u25B6", "Next record"},
    {nbLast, "nbLast", "\u25B6|", "Last record"},
    {nbInsert, "nbInsert", "+", "Insert record"},
    {nbDelete, "nbDelete", "\u2212", "Delete record"},
    {nbEdit, "nbEdit", "\u25B2", "Edit record"},
    {nbPost, "nbPost", "\u2714", "Post edit"},
    {nbCancel, "nbCancel", "\u2716", "Cancel edit"},
    {nbRefresh, "nbRefresh", "\u21BB", "Refresh data"},
};

} // namespace

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent)
{
    for (const ButtonInfo &info : Buttons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(info.name));
        button->setText(QString::fromUtf8(info.glyph));
        button->setToolTip(QString::fromLatin1(info.hint));
        button->setAutoRaise(false);
        const TNavigateBtn which = info.button;
        // The flag is captured by value, so each button's lambda calls BtnClick with its own
        // action.
        connect(button, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        m_buttons.append({info.button, button});
    }
    // All ten are shown at the start; this call also makes the first layout.
    SetVisibleButtons(TButtonSet(nbFirst | nbPrior | nbNext | nbLast | nbInsert | nbDelete |
                                 nbEdit | nbPost | nbCancel | nbRefresh));
    setMinimumHeight(22);
}

// A linear search over the ten entries; nullptr for a flag with no button, so UpdateButtons
// depends on every flag it names having a row in the table.
QToolButton *TDBNavigator::Button(TNavigateBtn button) const
{
    for (const auto &entry : m_buttons)
        if (entry.first == button)
            return entry.second;
    return nullptr;
}

void TDBNavigator::SetDataSource(TDataSource *dataSource)
{
    // Drops every connection from the old source to this widget before the new one is bound, so
    // that source's signals no longer reach Rebind.
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = dataSource;
    if (m_dataSource) {
        connect(m_dataSource, &TDataSource::dataSetChanged, this, &TDBNavigator::Rebind);
        connect(m_dataSource, &QObject::destroyed, this, [this] {
            // Cleared before Rebind so that Rebind does not ask a source being destroyed for its
            // dataset.
            m_dataSource = nullptr;
            Rebind();
        });
    }
    Rebind();
}

void TDBNavigator::Rebind()
{
    if (m_boundDataSet)
        disconnect(m_boundDataSet, nullptr, this, nullptr);
    // m_boundDataSet is a QPointer, so a dataset destroyed while bound reads as null here and in
    // UpdateButtons and BtnClick.
    m_boundDataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (TDataSet *dataSet = m_boundDataSet) {
        connect(dataSet, &TDataSet::activeChanged, this, &TDBNavigator::UpdateButtons);
        connect(dataSet, &TDataSet::stateChanged, this, &TDBNavigator::UpdateButtons);
        connect(dataSet, &TDataSet::cursorMoved, this, &TDBNavigator::UpdateButtons);
        connect(dataSet, &TDataSet::layoutChanged, this, &TDBNavigator::UpdateButtons);
        connect(dataSet, &TDataSet::rowChanged, this, &TDBNavigator::UpdateButtons);
    }
    UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(TButtonSet buttons)
{
    m_visible = buttons;
    for (const auto &entry : std::as_const(m_buttons))
        entry.second->setVisible(m_visible.testFlag(entry.first));
    LayoutButtons();
}

QSize TDBNavigator::sizeHint() const
{
    int count = 0;
    QSize button(0, minimumHeight());
    for (const auto &entry : m_buttons) {
        if (!m_visible.testFlag(entry.first))
            continue;
        ++count;
        button = button.expandedTo(entry.second->sizeHint());
    }
    // For example, three shown buttons whose widest hint is 30 by 24 give 90 by 24; with none
    // shown the width is 0.
    return QSize(count * button.width(), button.height());
}

QSize TDBNavigator::minimumSizeHint() const { return sizeHint(); }

void TDBNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void TDBNavigator::LayoutButtons()
{
    QList<QToolButton *> shown;
    for (const auto &entry : std::as_const(m_buttons))
        if (m_visible.testFlag(entry.first))
            shown.append(entry.second);
    if (shown.isEmpty())
        return;
    // The buttons share the width evenly; the first ones take the remainder.
    const int each = width() / int(shown.size());
    int extra = width() - each * int(shown.size());
    int x = 0;
    for (QToolButton *button : shown) {
        const int w = each + (extra-- > 0 ? 1 : 0);
        button->setGeometry(x, 0, w, height());
        x += w;
    }
}

void TDBNavigator::UpdateButtons()
{
    TDataSet *dataSet = m_boundDataSet;
    const bool active = dataSet && dataSet->Active();
    const bool editing = active && (dataSet->State() == TDataSetState::dsEdit ||
                                    dataSet->State() == TDataSetState::dsInsert);
    // When there is no dataset, canModify is false, so the IsEmpty call below is never reached
    // with a null dataset.
    const bool canModify = active && dataSet->CanModify();
    // Bof and Eof are read as they stand; First and Prior are disabled at the first row, Next and
    // Last at the last.
    const bool upEnabled = active && !dataSet->Bof();
    const bool downEnabled = active && !dataSet->Eof();
    Button(nbFirst)->setEnabled(upEnabled);
    Button(nbPrior)->setEnabled(upEnabled);
    Button(nbNext)->setEnabled(downEnabled);
    Button(nbLast)->setEnabled(downEnabled);
    Button(nbInsert)->setEnabled(canModify);
    Button(nbDelete)->setEnabled(canModify && !dataSet->IsEmpty());
    Button(nbEdit)->setEnabled(canModify && !editing);
    Button(nbPost)->setEnabled(canModify && editing);
    Button(nbCancel)->setEnabled(canModify && editing);
    Button(nbRefresh)->setEnabled(active);
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    Guarded([&] {
        TDataSet *dataSet = m_boundDataSet;
        if (!dataSet)
            return;
        switch (button) {
        case nbFirst:
            dataSet->First();
            break;
        case nbPrior:
            dataSet->Prior();
            break;
        case nbNext:
            dataSet->Next();
            break;
        case nbLast:
            dataSet->Last();
            break;
        case nbInsert:
            dataSet->Insert();
            break;
        case nbDelete:
            if (Dialogs().MessageDlg(QStringLiteral("Delete record?"), TMsgDlgType::mtConfirmation,
                                     mbOK | mbCancel) == mrOk)
                dataSet->Delete();
            break;
        case nbEdit:
            dataSet->Edit();
            break;
        case nbPost:
            dataSet->Post();
            break;
        case nbCancel:
            dataSet->Cancel();
            break;
        case nbRefresh:
            dataSet->Refresh();
            break;
        }
    });
    // Also needed after moves: First, Last, Next and Prior set Bof and Eof after the dataset has
    // emitted cursorMoved, or without emitting anything, so the update triggered by that signal
    // saw the old flags.
    UpdateButtons();
}
