// The self-closing notice.
#include "forms/TfrmCorvanemain.h"

// The timer closes this box only and dies with it, so no later box is closed by it.
int TfrmCorvanemain::MessageDlgTimed(const QString &Msg, TMsgDlgType DlgType,
                                     TMsgDlgButtons Buttons, int)
{
    return Dialogs().MessageDlg(Msg, DlgType, Buttons, mbNone, 1100);
}
