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
    // After the user's own COMMIT; the buttons may still be on: then nothing happens.
    if (!LiteConnection1->InTransaction())
        return;
    LiteConnection1->Commit();
    SetTransactionButtons(*this, false);
    btnTblListUpdateClick();
}

void TfrmCorvanemain::btnRollBackClick()
{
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
