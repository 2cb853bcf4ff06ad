// Window menu modes and the window's minimum height that follows the SQL area.
#include "forms/TfrmCorvanemain.h"

#include <QEvent>
#include <QWindow>

namespace {

// Runs a callback after every resize of the watched widget.
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QObject *watched, std::function<void()> onResize)
        : QObject(watched), m_onResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

// Sets the stay-on-top hint without hiding the window: QWidget::setWindowFlag
// would hide it and run the show handler again.
void SetStayOnTop(QWidget &window, bool on)
{
    if (QWindow *handle = window.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

} // namespace

void TfrmCorvanemain::mnuWindowStayOnTopClick()
{
    SetStayOnTop(*this, true);
}

void TfrmCorvanemain::mnuWindowNormalClick()
{
    SetStayOnTop(*this, false);
}

void TfrmCorvanemain::PanelTopResize()
{
    // Not scaled for the screen density, unlike the minimum width.
    setMinimumHeight(PanelTop->height() + 245);
}

void TfrmCorvanemain::BindShellMiscHandlers()
{
    OnTriggered(mnuDatabaseBackup, &TfrmCorvanemain::mnuDatabaseBackupClick);
    OnTriggered(mnuAbout, &TfrmCorvanemain::mnuAboutClick);
    OnTriggered(mnuSQLiteSQL, &TfrmCorvanemain::mnuSQLiteSQLClick);
    OnTriggered(mnuDataTypes, &TfrmCorvanemain::mnuDataTypesClick);
    OnTriggered(mnuMapRules, &TfrmCorvanemain::mnuMapRulesClick);
    OnTriggered(mnuWindowStayOnTop, &TfrmCorvanemain::mnuWindowStayOnTopClick);
    OnTriggered(mnuWindowNormal, &TfrmCorvanemain::mnuWindowNormalClick);
    new ResizeWatcher(PanelTop, [this] { Run([this] { PanelTopResize(); }); });
}
