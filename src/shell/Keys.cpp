// The main window's own keys and the sizing of its status bar.
#include "forms/TfrmCorvanemain.h"

#include "editors/PicturePanelView.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/text/TextOps.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"
#include "workbench/StatementClassification.h"
#include "workbench/Transactions.h"

#include <QGuiApplication>

namespace {

// "Ctrl" in the key table: Ctrl alone, no Shift, no Alt, no mouse button.
bool IsCtrlOnly(Qt::KeyboardModifiers shift)
{
    return (shift & ~Qt::KeypadModifier) == Qt::ControlModifier &&
           QGuiApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

bool TfrmCorvanemain::IsPreviewKey(int key, Qt::KeyboardModifiers shift) const
{
    if (IsCtrlOnly(shift) && (key == Qt::Key_W || key == Qt::Key_F || key == Qt::Key_H))
        return true;
    if (key == Qt::Key_F3)
        return !IsBlank(MainViewState.SearchText);
    if (key == Qt::Key_Escape)
        return Image1Picture->Loading();
    return key == Qt::Key_F5;
}

void TfrmCorvanemain::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_W && IsCtrlOnly(shift)) {
        btnSQLWordWrapClick();
        key = 0;
    }
    if (key == Qt::Key_F && IsCtrlOnly(shift)) {
        btnSearchClick();
        key = 0;
    }
    if (key == Qt::Key_F3 && !IsBlank(MainViewState.SearchText)) {
        btnSearchClick();
        key = 0;
    }
    if (key == Qt::Key_H && IsCtrlOnly(shift)) {
        if (pnlPicturePanel->isVisible())
            btnPictPanelHideClick();
        key = 0;
    }
    // A picture that decodes long is given up as the user asks.
    if (key == Qt::Key_Escape && Image1Picture->Loading()) {
        AbandonBlobPicture();
        key = 0;
    }
    if (key == Qt::Key_F5) {
        // As after a click on "Open/Exec SQL", the window's turns count from
        // the key, also while a long text is checked before its run.
        TLiteConnection::ActScope act(*LiteConnection1);
        TransactionButtonsScope buttons(*this);
        // As if upper-cased first, so this test ignores letter case.
        bool modifying = false;
        {
            TLiteConnection::RunScope pass(*LiteConnection1);
            modifying = IsModifyingStatementInAnyCase(LiteQuery1->SQLText(), pass.Turn());
        }
        if (!modifying)
            LiteQuery1->Refresh();
    }
}

void TfrmCorvanemain::FormResize()
{
    if (!StatusBar1)
        return;
    QList<int> others;
    for (int i = 1; i < StatusPanelCount; ++i)
        others << StatusBar1->PanelWidth(i);
    StatusBar1->SetPanelWidth(spDatabase, FirstPanelWidth(StatusBar1->width(), others));
}
