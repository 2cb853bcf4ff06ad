#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class TfrmCorvanemain;

// COMMIT and ROLLBACK offered while the user's own SQL holds a transaction open.
void SetTransactionButtons(TfrmCorvanemain &w, bool enabled);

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
