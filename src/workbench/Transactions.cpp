// The COMMIT and ROLLBACK buttons.
#include "workbench/Transactions.h"

#include "forms/TfrmCorvanemain.h"
#include "platform/db/LiteConnection.h"

#include <QAbstractButton>
#include <QEvent>
#include <QToolButton>

void SetTransactionButtons(TfrmCorvanemain &w, bool enabled)
{
    w.btnCommit->setEnabled(enabled);
    w.btnRollBack->setEnabled(enabled);
}

void ShowEngineTransactionState(TfrmCorvanemain &w)
{
    SetTransactionButtons(w, w.LiteConnection1->InTransaction());
}

int TransactionButtonsScope::s_running = 0;

TransactionButtonsScope::TransactionButtonsScope(TfrmCorvanemain &w) : m_window(w)
{
    ++s_running;
}

TransactionButtonsScope::~TransactionButtonsScope()
{
    --s_running;
    ShowEngineTransactionState(m_window);
}

void ShowEngineTransactionStateAfterRowWrite(TfrmCorvanemain &w)
{
    // The write has not run yet, and a failed one throws past every handler
    // of ours: the buttons follow once the window's events run again. Inside a
    // command its scope does that at its end, and until then the command may
    // show them its own way (off before the automatic rollback, box up).
    if (TransactionButtonsScope::CommandRunning())
        return;
    QMetaObject::invokeMethod(
        &w,
        [&w] {
            if (!TransactionButtonsScope::CommandRunning())
                ShowEngineTransactionState(w);
        },
        Qt::QueuedConnection);
}

ButtonHintSwitch::ButtonHintSwitch(QAbstractButton *button, std::function<void()> onEnter)
    : QObject(button), m_onEnter(std::move(onEnter))
{
    button->installEventFilter(this);
}

bool ButtonHintSwitch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter && m_onEnter)
        m_onEnter();
    if (event->type() == QEvent::ToolTip && !watched->property("ShowHint").toBool())
        return true;
    return QObject::eventFilter(watched, event);
}

void TfrmCorvanemain::btnCommitClick()
{
    TransactionButtonsScope buttons(*this);
    if (!LiteConnection1->InTransaction())
        return;
    LiteConnection1->Commit();
    SetTransactionButtons(*this, false);
    btnTblListUpdateClick();
}

void TfrmCorvanemain::btnRollBackClick()
{
    TransactionButtonsScope buttons(*this);
    if (!LiteConnection1->InTransaction())
        return;
    LiteConnection1->Rollback();
    SetTransactionButtons(*this, false);
    btnTblListUpdateClick();
}

// Both buttons' hints follow their state, whichever of them the mouse entered.
void TfrmCorvanemain::btnCommitMouseEnter()
{
    for (QToolButton *b : {btnCommit, btnRollBack})
        b->setProperty("ShowHint", b->isEnabled());
}

void TfrmCorvanemain::btnRollBackMouseEnter()
{
    btnCommitMouseEnter();
}
