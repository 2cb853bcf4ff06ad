// Qt's window events mapped onto the window's handlers.
#include "forms/TfrmCorvanemain.h"

#include "editors/PicturePanelView.h"

#include <QCloseEvent>
#include <QKeyEvent>

void TfrmCorvanemain::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    bool handled = false;
    Run([&] {
        FormCloseQuery(canClose);
        handled = true;
    });
    // A failure inside the question (a refused COMMIT) keeps the window open.
    if (!handled || !canClose) {
        event->ignore();
        return;
    }
    bool closed = false;
    Run([&] {
        FormClose();
        closed = true;
    });
    // A settings write that failed keeps the window open, as the failure says.
    // A picture still decoding is of no use to a closed window.
    if (closed) {
        Image1Picture->Abandon();
        event->accept();
    } else
        event->ignore();
}

void TfrmCorvanemain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Run([this] { FormResize(); });
}

bool TfrmCorvanemain::eventFilter(QObject *watched, QEvent *event)
{
    // Key preview: the window sees every key pressed in it before the focused
    // control; a key the handler sets to 0 goes no further. The shortcut
    // override is claimed for those keys so no control binding takes them first.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    // Only the key's first receiver counts: the focused control of this window,
    // or the window when nothing has the focus. Qt hands a key the control
    // ignores on to its parents, and the handler must see each press once;
    // keys of other windows and of boxes never reach it.
    QWidget *first = focusWidget() ? focusWidget() : this;
    if (watched != first)
        return QMainWindow::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);

    int key = keyEvent->key();
    if (event->type() == QEvent::ShortcutOverride) {
        if (IsPreviewKey(key, keyEvent->modifiers()))
            event->accept();
        return false;
    }
    Run([&] { FormKeyDown(key, keyEvent->modifiers()); });
    // A handler that moved the focus (F5 closing the grid's cell editor) would
    // see the key again as Qt hands it on towards the newly focused control.
    return key == 0 || focusWidget() != first;
}
