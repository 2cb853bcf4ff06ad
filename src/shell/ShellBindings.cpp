/*
 * Hooks up the main window's handlers: the connection's after-connect callback, the Exit action,
 * two further binding groups, and a status-bar resize that reruns FormResize inside Run.
 */
#include "forms/TfrmCorvanemain.h"

#include "platform/db/LiteConnection.h"
#include "platform/ui/StatusBar.h"

#include <QAction>

void TfrmCorvanemain::BindShellHandlers()
{
    LiteConnection1->AfterConnect = [this] { LiteConnection1AfterConnect(); };
    OnTriggered(mnuExit, &TfrmCorvanemain::mnuExitClick);
    BindDatabaseCommandHandlers();
    BindShellMiscHandlers();
    connect(StatusBar1, &TStatusBar::resized, this, [this] { Run([this] { FormResize(); }); });
}
