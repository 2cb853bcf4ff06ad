#include "forms/TfrmCorvanemain.h"

#include "platform/clientdataset/ClientDataSet.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/Memo.h"
#include "shell/ProgramIcon.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QScreen>

#include <exception>

TfrmCorvanemain *frmCorvanemain = nullptr;

TfrmCorvanemain::TfrmCorvanemain(const QString &programFile, const QStringList &arguments,
                                 QWidget *parent)
    : QMainWindow(parent), m_programFile(programFile), m_arguments(arguments)
{
    setObjectName(QStringLiteral("frmCorvanemain"));
    frmCorvanemain = this;
    InitMainUnitDefaults(programFile, ProgramInfo, MainSettings, MainViewState,
                         UserStorageFor(programFile));
    setWindowIcon(ProgramIcon());
    CreateComponents();
    BindShellHandlers();
    BindWorkbenchHandlers();
    BindDataviewHandlers();
    BindEditorsHandlers();
    // Keys reach the window's handler before the focused control sees them.
    qApp->installEventFilter(this);
    Run([this] { FormCreate(); });
    CreateOtherWindows();
}

TfrmCorvanemain::~TfrmCorvanemain()
{
    qApp->removeEventFilter(this);
    DetachDataLayer();
    if (frmCorvanemain == this)
        frmCorvanemain = nullptr;
}

void TfrmCorvanemain::DetachDataLayer()
{
    // Left alone, the connection closes its datasets while the window's members
    // and children are being destroyed, and their events would run handlers on
    // what is left of the window. Unbound first, then closed while every
    // control still stands, nothing of the window runs.
    for (TDataSet *dataSet : findChildren<TDataSet *>())
        dataSet->ClearEvents();
    for (TDataSource *source : findChildren<TDataSource *>()) {
        source->OnDataChange = nullptr;
        source->disconnect(this);
    }
    LiteConnection1->AfterConnect = nullptr;
    try {
        LiteConnection1->Close();
    } catch (const std::exception &) {
        // The engine releases the file when the process ends.
    }
}

TMemo *TfrmCorvanemain::ActiveSQLMemo() const
{
    const int index = pgctrlSQL->currentIndex();
    if (index >= 0 && index < 8)
        return mmoSQLStatement[size_t(index)];
    return index == 8 ? mmoSQLRepos : nullptr;
}

TDataSet *TfrmCorvanemain::GridDataSet() const { return DataSource1->DataSet(); }

int TfrmCorvanemain::PixelsPerInch() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

void TfrmCorvanemain::Run(const std::function<void()> &handler) { Guarded(handler); }

void TfrmCorvanemain::OnClick(QAbstractButton *button, void (TfrmCorvanemain::*handler)())
{
    connect(button, &QAbstractButton::clicked, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
}

void TfrmCorvanemain::OnTriggered(QAction *action, void (TfrmCorvanemain::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
}

void TfrmCorvanemain::OnToggleTriggered(QAction *action, void (TfrmCorvanemain::*handler)())
{
    connect(action, &QAction::triggered, this, [this, action, handler](bool on) {
        action->setChecked(!on);
        Run([this, handler] { (this->*handler)(); });
    });
}

void TfrmCorvanemain::setVisible(bool visible)
{
    // Given before the native window exists, the stored position is the frame's
    // under X11 too; given later, the window manager would put the client area
    // there and the window would creep by its title bar at every start.
    if (visible && !m_shown && !isVisible())
        Run([this] { FormShowBounds(); });
    QMainWindow::setVisible(visible);
}

void TfrmCorvanemain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The show handler runs once, also when the window is shown again later.
    if (!m_shown) {
        m_shown = true;
        Run([this] { FormShow(); });
    }
}
