// Start-up of the main window: the create handler, the show handler and the
// connection's after-connect event.
#include "forms/TfrmCorvanemain.h"

#include "platform/clientdataset/ClientDataSet.h"
#include "platform/core/Exception.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/text/TextOps.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Splitter.h"
#include "shell/StartupRules.h"
#include "shell/StatusBarLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// Reads the registry and INI settings and then opens the database. A failed open sets m_openFailed
// and returns, which skips the status text, the default INI file, the column data set and the
// hiding of panels at the end.
void TfrmCorvanemain::FormCreate()
{
    const int ppi = PixelsPerInch();
    setWindowTitle(QStringLiteral("SQLite-Corvanedb"));
    // The minimum of 550 pixels is a 96-ppi size; at 144 ppi it becomes 825.
    setMinimumWidth(ScaledToPpi(550, ppi));
    // The field is replaced by its scaled value, so from here on it holds pixels for this screen.
    MainViewState.NavigatorBaseWidth = ScaledToPpi(MainViewState.NavigatorBaseWidth, ppi);
    DBNavigator1->setFixedWidth(MainViewState.NavigatorBaseWidth);
    ReadWindowsVersion();
    ProgramInfo.BitnessText = QStringLiteral("64");
    // The library name is added straight after the program folder, so that folder must end in a
    // separator.
    LiteConnection1->SetClientLibrary(ProgramInfo.ProgramFolder + QStringLiteral("libsqlite3.so"));
    // A folder that cannot be made only means the tab files are neither read nor written.
    if (!QFileInfo(ProgramInfo.SQLTabsFolder).isDir())
        QDir().mkpath(ProgramInfo.SQLTabsFolder);
    // The per-user INI folder may not exist yet; beside the program it does.
    QDir().mkpath(QFileInfo(ProgramInfo.IniFilePath).path());

    const std::optional<bool> reuse = LoadRegistrySettings(MainSettings);
    // An empty result leaves the menu item as it was.
    if (reuse)
        mnuColumnWidthsReuseMatch->setChecked(*reuse);
    mnuDBGridAutoedit->setChecked(MainSettings.DBGridAutoEdit);
    // The menu item and the data source take the same stored value, so the two agree.
    DataSource1->AutoEdit = MainSettings.DBGridAutoEdit;

    QFont gridFont = DBGrid1->font();
    // An empty stored name keeps the grid's own family.
    if (!MainSettings.DBGridFont.isEmpty())
        gridFont.setFamily(MainSettings.DBGridFont);
    const struct { const char *name; QAction *item; } fontItems[] = {
        {"Tahoma", mnuFontTahoma},       {"Arial", mnuFontArial},
        {"Calibri", mnuFontCalibri},     {"Verdana", mnuFontVerdana},
        {"Courier New", mnuFontCourierNew}, {"Lucida Sans", mnuFontLucidaSans},
    };
    // Tahoma is checked first, so it remains checked when the stored name matches none of the
    // listed fonts.
    mnuFontTahoma->setChecked(true);
    for (const auto &f : fontItems)
        if (MainSettings.DBGridFont == QLatin1String(f.name))
            f.item->setChecked(true);
    const int size = MainSettings.DBGridFontSize;
    // Any size other than 8, 10, 12 or 14 falls back to 8; a stored 11, for instance, gives 8
    // points, and the 8-point menu item is the one checked.
    gridFont.setPointSize(size == 8 || size == 10 || size == 12 || size == 14 ? size : 8);
    DBGrid1->setFont(gridFont);
    (size == 14   ? mnuFontSize14
     : size == 12 ? mnuFontSize12
     : size == 10 ? mnuFontSize10
                  : mnuFontSize08)
        ->setChecked(true);

    const IniControlValues ini = LoadIniSettings(ProgramInfo.IniFilePath, MainSettings);
    // Only tab indexes 0 to 8 are taken; any other value keeps the current tab.
    if (ini.SQLtab >= 0 && ini.SQLtab <= 8)
        pgctrlSQL->setCurrentIndex(ini.SQLtab);
    chkReqLive->setChecked(ini.ReqLive);

    // Only the first argument counts; if it is empty after TrimControl, the stored database file
    // stays.
    const QString argument = m_arguments.isEmpty() ? QString() : TrimControl(m_arguments.first());
    if (!argument.isEmpty())
        MainSettings.DatabaseFile = argument;

    try {
        // The setting is stored back upper-cased; JournalModeFromText turns an unknown text into
        // WAL.
        MainSettings.JournalMode = AsciiUpperCase(MainSettings.JournalMode);
        const JournalModeChoice mode = JournalModeFromText(MainSettings.JournalMode);
        // These options are set before Open because they take effect when the connection opens.
        LiteConnection1->Options.JournalMode = mode.mode;
        MainViewState.JournalModeDisplayName = mode.displayName;
        LiteConnection1->Options.ForceCreateDatabase = MainSettings.ForceCreate;
        LiteConnection1->Options.UseUnicode = MainSettings.Unicode;
        LiteConnection1->Options.Direct = MainSettings.DLLembedded;
        LiteConnection1->SetDatabase(MainSettings.DatabaseFile);
        LiteConnection1->Open();
    } catch (const Exception &e) {
        m_openFailed = true;
        Dialogs().MessageDlg(QStringLiteral("Database Error:") + LineBreak + e.Message(),
                             TMsgDlgType::mtError, mbOK);
        // Returning here leaves the window without the database status text.
        return;
    }

    mnuColoredGridLines->setChecked(MainSettings.ColorGridLines);
    // For example, program folder "/opt/app/" with database "/opt/app/data/x.db" gives " Database:
    // data/x.db".
    MainViewState.StatusText = QStringLiteral(" Database: ")
        + RelativeDatabasePath(ProgramInfo.ProgramFolder, LiteConnection1->Database());
    StatusBar1->SetPanelText(spDatabase, MainViewState.StatusText);
    // The default INI file is written only when none exists, and only after a successful open.
    if (!QFileInfo::exists(ProgramInfo.IniFilePath))
        WriteDefaultIniFile(ProgramInfo.IniFilePath, QStringLiteral("SQLite-Corvanedb"));
    cdsColumnReSize->CreateDataSet();
    DBGrid1->SetColumnMoving(false);
    pnlPicturePanel->hide();
    Splitter4->hide();
}

void TfrmCorvanemain::FormShow()
{
    // Values of 0 or below mean not stored, and each coordinate is applied on its own: a stored
    // top of 0 with a left of 200 moves only the left edge.
    if (MainSettings.MainFormTop > 0 || MainSettings.MainFormLeft > 0) {
        QRect g = geometry();
        if (MainSettings.MainFormTop > 0)
            g.moveTop(MainSettings.MainFormTop);
        if (MainSettings.MainFormLeft > 0)
            g.moveLeft(MainSettings.MainFormLeft);
        move(g.topLeft());
    }
    // Height and width are set by separate calls, so each one applies even when the other is not
    // stored.
    if (MainSettings.MainFormHeight > 0)
        resize(width(), MainSettings.MainFormHeight);
    if (MainSettings.MainFormWidth > 0)
        resize(MainSettings.MainFormWidth, height());
    if (MainSettings.PanelTopHeight > 0) {
        QList<int> sizes = Splitter1->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The top pane gets the stored height and the bottom pane the rest, never less than 1: a
        // total of 600 with 250 stored gives {250, 350}, and with 700 stored gives {700, 1}.
        Splitter1->setSizes({MainSettings.PanelTopHeight, qMax(1, total - MainSettings.PanelTopHeight)});
    }
    // Only the value 1 maximizes the window.
    if (MainSettings.MainFormMaximized == 1)
        setWindowState(windowState() | Qt::WindowMaximized);

    LoadSQLTabFiles();
    DBNavigator1->SetDataSource(DataSource1);

    // The version is read only when the query is not already open; if it fails, SQLiteVersion
    // keeps its earlier value.
    if (!qrySQLiteVers->Active()) {
        try {
            qrySQLiteVers->Open();
            ProgramInfo.SQLiteVersion = qrySQLiteVers->Field(0)->AsString();
            qrySQLiteVers->Close();
        } catch (const Exception &) {
            // Without a database there is no version to show.
        }
    }

    if (MainSettings.MemoStringConvertSize > 0)
        edMemoConv->setText(QString::number(MainSettings.MemoStringConvertSize));

    chkTableSource->setChecked(MainSettings.TablesListView);
    // The panel is shown here when the list view is off; chkTableSourceClick then applies the
    // checkbox state.
    if (!MainSettings.TablesListView)
        pnlTablesList->show();
    chkTableSourceClick();

    mnuMemoDisplLead->setChecked(MainSettings.MemoDisplayLeading);
    mnuDisplMemoDBGridMarker->setChecked(MainSettings.ShowMemoDBGridMarker);
    mnuUnicode->setChecked(MainSettings.Unicode);

    // On tab index 8 or above, the SQL word-wrap and execute buttons and the line label are turned
    // off.
    const bool repository = pgctrlSQL->currentIndex() >= 8;
    btnSQLWordWrap->setEnabled(!repository);
    btnExecSQL->setEnabled(!repository);
    lbSQLLineNumber->setVisible(!repository);

    // Sizes other than 12 and 10 check the 8-point item, and any font name other than Lucida
    // Console checks Courier; ApplySQLFont then works from those items.
    const int sqlSize = MainSettings.SQLFontSize;
    (sqlSize == 12 ? mnuSqlFontSize12 : sqlSize == 10 ? mnuSqlFontSize10 : mnuSqlFontSize08)->setChecked(true);
    (MainSettings.SQLFontName == QLatin1String("Lucida Console") ? mnuSqlFontLucidaCons : mnuSqlFontCourier)
        ->setChecked(true);
    ApplySQLFont();

    lblFormat->clear();
    if (MainSettings.PictPanelWidth > 0) {
        QList<int> sizes = DataSplitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The picture pane on the right gets the stored width and the left pane the rest, never
        // less than 1.
        DataSplitter->setSizes({qMax(1, total - MainSettings.PictPanelWidth), MainSettings.PictPanelWidth});
        pnlPicturePanel->resize(MainSettings.PictPanelWidth, pnlPicturePanel->height());
    }

    mnuTitleFontBold->setChecked(MainSettings.TitleFontBold);
    QFont title = DBGrid1->TitleFont();
    title.setBold(MainSettings.TitleFontBold);
    DBGrid1->SetTitleFont(title);

    ShowSQLLinePosition();
}

void TfrmCorvanemain::LiteConnection1AfterConnect()
{
    // The panel shows the string format the settings held when the connection was made.
    StatusBar1->SetPanelText(spStringFormat, MainSettings.Unicode ? QStringLiteral("Unicode")
                                                                  : QStringLiteral("ANSI"));
}
