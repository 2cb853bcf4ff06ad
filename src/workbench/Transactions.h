#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class TfrmCorvanemain;

// COMMIT and ROLLBACK offered while the user's own SQL holds a transaction open.
void SetTransactionButtons(TfrmCorvanemain &w, bool enabled);

// Both buttons as the engine's transaction state says now. The engine can end
// the user's transaction by itself (an interrupted write, OR ROLLBACK, a
// trigger's RAISE(ROLLBACK), a full disk), so what the buttons showed before
// is no guide.
void ShowEngineTransactionState(TfrmCorvanemain &w);

// Held by a command that runs SQL: when the command ends, however it ends, a
// thrown failure included, the buttons show the engine's transaction state.
class TransactionButtonsScope
{
public:
    explicit TransactionButtonsScope(TfrmCorvanemain &w);
    ~TransactionButtonsScope();
    TransactionButtonsScope(const TransactionButtonsScope &) = delete;
    TransactionButtonsScope &operator=(const TransactionButtonsScope &) = delete;

    // Whether a command holding a scope runs now.
    static bool CommandRunning() { return s_running > 0; }

private:
    TfrmCorvanemain &m_window;
    static int s_running;
};

// A row of the grid's datasets is about to be written (posted or deleted) by
// the grid, the navigator or an editor, none of them a command of the window:
// once the write is over and the window's events run again, the buttons show
// the engine's state. Inside a command its own scope does that at its end.
void ShowEngineTransactionStateAfterRowWrite(TfrmCorvanemain &w);

// The hints of a button show only while its dynamic property "ShowHint" is
// true; entering the button runs `onEnter` first, so it can decide.
class ButtonHintSwitch : public QObject
{
    Q_OBJECT

public:
    ButtonHintSwitch(QAbstractButton *button, std::function<void()> onEnter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onEnter;
};
