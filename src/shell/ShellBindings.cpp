#include "forms/TfrmCorvanemain.h"

#include "platform/db/LiteConnection.h"
#include "platform/ui/StatusBar.h"

#include <QAction>

void TfrmCorvanemain::BindShellHandlers()
{
    LiteConnection1->AfterConnect = [this] { LiteConnection1AfterConnect(); };
    OnTriggered(mnuExit, &TfrmCorvanemain::mnuExitClick);
    BindDatabaseCommandHandlers();
    connect(StatusBar1, &TStatusBar::resized, this, [this] { Run([this] { FormResize(); }); });
}

void TfrmCorvanemain::ReadWindowsVersion()
{
    // The environment line of the About box; filled from the system's release file there.
}
