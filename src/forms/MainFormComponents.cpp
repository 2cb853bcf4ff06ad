// The main window's form: every component with its designed name, caption,
// hint and initial state. Behaviour is bound elsewhere.
#include "forms/TfrmCorvanemain.h"

#include "dataview/GridDisplayRules.h"
#include "platform/clientdataset/ClientDataSet.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Fitting.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "shell/StartupRules.h"
#include "shell/StatusBarLayout.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sets the object name from a Latin-1 literal and returns the same pointer, so creating, naming
// and assigning a component fit in one expression. Each name repeats the member it is stored in.
template <typename T> T *Named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Adds an action with the caption to the menu and names it.
QAction *Item(QMenu *menu, const char *name, const QString &caption)
{
    return Named(menu->addAction(caption), name);
}

// Same as Item, but checkable. With a group, the action joins it; a QActionGroup is exclusive by
// default, so one item per group stays checked.
QAction *CheckItem(QMenu *menu, const char *name, const QString &caption, QActionGroup *group = nullptr)
{
    QAction *a = Item(menu, name, caption);
    a->setCheckable(true);
    if (group)
        group->addAction(a);
    return a;
}

// Separators are named too, with mnuSep-style names, like the items around them.
QAction *Separator(QMenu *menu, const char *name)
{
    return Named(menu->addSeparator(), name);
}

// Auto-raise draws the button flat until the mouse is over it; the hint becomes its tooltip.
QToolButton *SpeedButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = Named(new QToolButton(parent), name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// Builds the form's components in the order their uses need. DataSource1 must exist before
// CreateDataArea binds the grid to it, and the splitter before the two areas that fill it. The
// status bar panels must exist before FitStatusPanels widens them.
void TfrmCorvanemain::CreateComponents()
{
    setWindowTitle(QStringLiteral("SQLite-Corvanedb"));
    resize(1000, 700);
    // The form's font, which its controls take over.
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // One connection serves every query and table created below.
    LiteConnection1 = Named(new TLiteConnection(this), "LiteConnection1");
    LiteConnection1->Options.LockingMode = TLiteLockingMode::lmNormal;
    // Rules by result-column name for the version query and the schema listings.
    LiteConnection1->DataTypeMap.AddFieldNameRule(QStringLiteral("sqlite_version()"), TFieldType::ftString, 10);
    // Each rule types result columns by their name: listing names become strings of size 45 and
    // the sql column a memo.
    LiteConnection1->DataTypeMap.AddFieldNameRule(QStringLiteral("tbl_name"), TFieldType::ftString, 45);
    LiteConnection1->DataTypeMap.AddFieldNameRule(QStringLiteral("sql"), TFieldType::ftMemo);
    LiteConnection1->DataTypeMap.AddFieldNameRule(QStringLiteral("Tables"), TFieldType::ftString, 45);
    LiteConnection1->DataTypeMap.AddFieldNameRule(QStringLiteral("INDEXes"), TFieldType::ftString, 45);
    LiteConnection1->DataTypeMap.AddFieldNameRule(QStringLiteral("VIEWs"), TFieldType::ftString, 45);

    // Main query, created with FetchAll and auto-increment on and parameter checking off.
    // DataSource1 below starts on it.
    LiteQuery1 = Named(new TLiteQuery(this), "LiteQuery1");
    LiteQuery1->SetConnection(LiteConnection1);
    LiteQuery1->FetchAll = true;
    LiteQuery1->ParamCheck = false;
    LiteQuery1->Options.AdvancedTypeDetection = true;
    LiteQuery1->Options.EnableAutoInc = true;

    // Two read-only queries share the same connection: one for system use, one holding the fixed
    // version statement.
    LiteQuerySys = Named(new TLiteQuery(this), "LiteQuerySys");
    LiteQuerySys->SetConnection(LiteConnection1);
    LiteQuerySys->SetReadOnly(true);

    qrySQLiteVers = Named(new TLiteQuery(this), "qrySQLiteVers");
    qrySQLiteVers->SetConnection(LiteConnection1);
    qrySQLiteVers->SetReadOnly(true);
    qrySQLiteVers->SetSQLText(QStringLiteral("SELECT sqlite_version();"));

    // A table dataset on the same connection, with auto-increment enabled like the main query.
    LiteTable1 = Named(new TLiteTable(this), "LiteTable1");
    LiteTable1->SetConnection(LiteConnection1);
    LiteTable1->Options.EnableAutoInc = true;

    DataSource1 = Named(new TDataSource(this), "DataSource1");
    DataSource1->AutoEdit = false;
    // The grid shows whatever dataset this source holds; it starts on LiteQuery1.
    DataSource1->SetDataSet(LiteQuery1);

    // In-memory dataset whose rows pair a column name with a small integer width, per its field
    // definitions.
    cdsColumnReSize = Named(new TClientDataSet(this), "cdsColumnReSize");
    cdsColumnReSize->AddFieldDef(QStringLiteral("Column"), TFieldType::ftString, 20);
    cdsColumnReSize->AddFieldDef(QStringLiteral("Width"), TFieldType::ftSmallint);

    // Menus are built before the central widget, which is installed last in this method.
    CreateMenus();

    // Central container: the vertical splitter fills it and the status bar sits under it, with no
    // margins or spacing between them.
    auto *central = Named(new QWidget(this), "pnlMain");
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // CreateSqlArea adds the splitter's first pane and CreateDataArea its second, so the call
    // order fixes which one is on top.
    Splitter1 = Named(new TSplitter(Qt::Vertical, central), "Splitter1");
    Splitter1->setHandleWidth(5);
    layout->addWidget(Splitter1);
    CreateSqlArea();
    CreateDataArea();
    // Only the data pane takes extra height when the window grows.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    StatusBar1 = Named(new TStatusBar(central), "StatusBar1");
    // Panel widths are converted with ScaledToPpi at the screen's pixels per inch.
    const int ppi = PixelsPerInch();
    auto scaled = [ppi](int w) { return ScaledToPpi(w, ppi); };
    using B = TStatusBar::Bevel;
    // Named panels alternate with unnamed 4-wide spacers. spDatabase starts at width 0; spView
    // starts with the text SQL View.
    StatusBar1->AddPanel(QStringLiteral("spDatabase"), 0, B::Lowered);
    StatusBar1->AddPanel(QString(), scaled(4), B::Raised);
    StatusBar1->AddPanel(QStringLiteral("spView"), scaled(77), B::Lowered, QStringLiteral("SQL View"));
    StatusBar1->AddPanel(QString(), scaled(4), B::Raised);
    StatusBar1->AddPanel(QStringLiteral("spQueryTime"), scaled(60), B::Lowered);
    StatusBar1->AddPanel(QString(), scaled(4), B::Raised);
    StatusBar1->AddPanel(QStringLiteral("spFieldType"), scaled(95), B::Lowered);
    StatusBar1->AddPanel(QString(), scaled(4), B::Lowered);
    StatusBar1->AddPanel(QStringLiteral("spStringFormat"), scaled(90), B::Lowered);
    // Runs once every panel exists, because it widens panels by their names.
    FitStatusPanels();
    layout->addWidget(StatusBar1);
    setCentralWidget(central);

    // Filters are description|pattern pairs joined by pipes; a pattern may list several extensions
    // separated by semicolons.
    OpenDialog1.filter = QStringLiteral(
        "SQLite3 database (*.db3)|*.db3|SQLite3 database (*.sdb)|*.sdb|"
        "SQLite3 database (*.sqlite*)|*.sqlite;*.sqlite3|SQLite3 database (*.s3db;*.sl3)|*.s3db;*.sl3|"
        "SQLite3 database (*.db)|*.db|All Files (*.*)|*.*");
    // Unlike the open dialog, the create dialog offers no All Files entry, and db3 is its default
    // extension.
    dlgCreateDatabase.filter = QStringLiteral(
        "SQLite3 database (*.db3)|*.db3|SQLite3 database (*.sdb)|*.sdb|"
        "SQLite3 database (*.s3db)|*.s3db|SQLite3 database (*.db)|*.db");
    dlgCreateDatabase.defaultExt = QStringLiteral("db3");
    dlgCreateDatabase.overwritePrompt = true;
    // The load dialog also accepts .txt files; the save dialog offers only .sql.
    dlgSqlOpen.title = QStringLiteral("Load SQL statement");
    dlgSqlOpen.filter = QStringLiteral("SQL Statement (*.sql)|*.sql|SQL Statement as text (*.txt)|*.txt");
    dlgSqlSave.title = QStringLiteral("Save SQL statement");
    dlgSqlSave.filter = QStringLiteral("SQL Statement (*.sql)|*.sql");
    dlgSqlSave.defaultExt = QStringLiteral("sql");
    dlgSqlSave.overwritePrompt = true;
}

void TfrmCorvanemain::FitStatusPanels()
{
    // The designed widths are minimums: a panel grows to the longest text it shows.
    QStringList typeNames{QStringLiteral("ftBlob [Graphic]")};
    // Adds the name of each TFieldType value from 0 up to ftSingle, alongside the graphic blob
    // label already in the list.
    for (int type = 0; type <= int(TFieldType::ftSingle); ++type)
        typeNames << FieldTypeName(TFieldType(type));
    // Every view name this panel can show is listed, so switching views never clips the text.
    StatusBar1->FitPanelToTexts(spView, {QStringLiteral("SQL View"), QStringLiteral("Table View"),
                                         QStringLiteral("Table Defs"), QStringLiteral("SQL VIEWs"),
                                         QStringLiteral("SQL INDEXes")});
    // The shortest and longest time texts bound the query time panel.
    StatusBar1->FitPanelToTexts(spQueryTime,
                                {QStringLiteral("< 10ms"), QStringLiteral("999.999 s")});
    StatusBar1->FitPanelToTexts(spFieldType, typeNames);
    // The string format panel shows either Unicode or ANSI.
    StatusBar1->FitPanelToTexts(spStringFormat,
                                {QStringLiteral("Unicode"), QStringLiteral("ANSI")});
}

void TfrmCorvanemain::CreateMenus()
{
    // menuBar() creates the window's bar on first use.
    QMenuBar *bar = menuBar();
    // Menus are drawn in the system's menu font, not in the form's.
    bar->setFont(QApplication::font());

    // Database menu: database selection and closing, maintenance, creation and parameters, import,
    // then Exit, each block split by a named separator.
    mnuDatabase = Named(bar->addMenu(QStringLiteral("Database")), "mnuDatabase");
    mnuDatabaseSelect = Item(mnuDatabase, "mnuDatabaseSelect", QStringLiteral("Select Database ..."));
    mnuDatabaseClose = Item(mnuDatabase, "mnuDatabaseClose", QStringLiteral("Close Database"));
    Separator(mnuDatabase, "mnuSep01");
    mnuDatabaseCompact = Item(mnuDatabase, "mnuDatabaseCompact", QStringLiteral("Compact Database"));
    mnuDatabaseBackup = Item(mnuDatabase, "mnuDatabaseBackup", QStringLiteral("Backup Database …"));
    Separator(mnuDatabase, "mnuSep02");
    mnuDatabaseCreate = Item(mnuDatabase, "mnuDatabaseCreate", QStringLiteral("Create Database …"));
    mnuDataBaseParams = Item(mnuDatabase, "mnuDataBaseParams", QStringLiteral("Database Params"));
    Separator(mnuDatabase, "mnuSep03");
    mnuImportCSVtext = Item(mnuDatabase, "mnuImportCSVtext", QStringLiteral("Import Delimited Text …"));
    Separator(mnuDatabase, "mnuSep04");
    mnuExit = Item(mnuDatabase, "mnuExit", QStringLiteral("Exit"));

    mnuTables = Named(bar->addMenu(QStringLiteral("Tables")), "mnuTables");
    mnuTableSchema = Item(mnuTables, "mnuTableSchema", QStringLiteral("Current Table Schema"));
    Separator(mnuTables, "mnuSep11");
    mnuTableDefinitions = Item(mnuTables, "mnuTableDefinitions", QStringLiteral("Table Definitions"));
    mnuViewDefs = Item(mnuTables, "mnuViewDefs", QStringLiteral("SQL VIEWs"));
    mnuIndexDefs = Item(mnuTables, "mnuIndexDefs", QStringLiteral("SQL INDEXes"));
    Separator(mnuTables, "mnuSep13");
    mnuTableClose = Item(mnuTables, "mnuTableClose", QStringLiteral("Close Table"));
    // Close Table starts disabled.
    mnuTableClose->setEnabled(false);

    mnuColumns = Named(bar->addMenu(QStringLiteral("Columns")), "mnuColumns");
    mnuColumnWidthsSave = Item(mnuColumns, "mnuColumnWidthsSave", QStringLiteral("Save Current Columns Widths"));
    // The two reuse items are checkable but share no group, so both can be checked at once.
    mnuColumnWidthsReuseMatch = CheckItem(mnuColumns, "mnuColumnWidthsReuseMatch",
                                          QStringLiteral("Reuse Saved Column Widths for Matching Column Counts"));
    mnuColumnWidthsReuseAny = CheckItem(mnuColumns, "mnuColumnWidthsReuseAny",
                                        QStringLiteral("Reuse Saved Column Widths for Any Column Counts"));
    Separator(mnuColumns, "mnuSep041");
    mnuColumnsAdjustNum = Item(mnuColumns, "mnuColumnsAdjustNum", QStringLiteral("Adjust Column's Numeric Pixel Widths ..."));

    mnuExport = Named(bar->addMenu(QStringLiteral("Export")), "mnuExport");
    mnuTextExport = Item(mnuExport, "mnuTextExport", QStringLiteral("Grid Contents to &CSV or Tabbed Text File ..."));
    // Text export starts disabled.
    mnuTextExport->setEnabled(false);
    mnuExportCDS = Item(mnuExport, "mnuExportCDS", QStringLiteral("Grid Contents to ClientDataSet MyBase ..."));

    mnuSQL = Named(bar->addMenu(QStringLiteral("SQL")), "mnuSQL");
    mnuSQLload = Item(mnuSQL, "mnuSQLload", QStringLiteral("Load SQL …"));
    mnuSQLsave = Item(mnuSQL, "mnuSQLsave", QStringLiteral("Save SQL …"));
    Separator(mnuSQL, "mnuSep21");
    mnuSQLdisconnect = Item(mnuSQL, "mnuSQLdisconnect", QStringLiteral("SQL Disconnect"));
    mnuSQLdisconnect->setEnabled(false);
    Separator(mnuSQL, "mnuSep22");
    mnuSqlFont = Named(mnuSQL->addMenu(QStringLiteral("SQL Font")), "mnuSqlFont");
    // Each font and size submenu has its own group, so a choice is exclusive only within its
    // submenu. The SQL groups start with nothing checked.
    m_sqlFontGroup = new QActionGroup(this);
    mnuSqlFontCourier = CheckItem(mnuSqlFont, "mnuSqlFontCourier", QStringLiteral("Courier New"), m_sqlFontGroup);
    mnuSqlFontLucidaCons = CheckItem(mnuSqlFont, "mnuSqlFontLucidaCons", QStringLiteral("Lucida Console"), m_sqlFontGroup);
    mnuSqlFontSize = Named(mnuSQL->addMenu(QStringLiteral("SQl Font Size")), "mnuSqlFontSize");
    m_sqlFontSizeGroup = new QActionGroup(this);
    mnuSqlFontSize08 = CheckItem(mnuSqlFontSize, "mnuSqlFontSize08", QStringLiteral("Font Size 8"), m_sqlFontSizeGroup);
    mnuSqlFontSize10 = CheckItem(mnuSqlFontSize, "mnuSqlFontSize10", QStringLiteral("Font Size 10"), m_sqlFontSizeGroup);
    mnuSqlFontSize12 = CheckItem(mnuSqlFontSize, "mnuSqlFontSize12", QStringLiteral("Font Size 12"), m_sqlFontSizeGroup);

    mnuSettings = Named(bar->addMenu(QStringLiteral("Options")), "mnuSettings");
    mnuDBGridAutoedit = CheckItem(mnuSettings, "mnuDBGridAutoedit", QStringLiteral("DBGrid Auto Edit"));
    // F9 toggles this checkable item from the keyboard.
    mnuDBGridAutoedit->setShortcut(QKeySequence(Qt::Key_F9));
    Separator(mnuSettings, "mnuSep031");
    mnuMemoDisplLead = CheckItem(mnuSettings, "mnuMemoDisplLead", QStringLiteral("Memo: Display Leading MemoText in DBGrid"));
    mnuDisplMemoDBGridMarker = CheckItem(mnuSettings, "mnuDisplMemoDBGridMarker", QStringLiteral("Memo: Display Leading Memo Marker"));
    Separator(mnuSettings, "mnuSep032");
    mnuTitleFontBold = CheckItem(mnuSettings, "mnuTitleFontBold", QStringLiteral("DBGrid Title Font Bold"));
    mnuColoredGridLines = CheckItem(mnuSettings, "mnuColoredGridLines", QStringLiteral("Greyed Gridlines"));
    Separator(mnuSettings, "mnuSep033");
    mnuDBGridFont = Named(mnuSettings->addMenu(QStringLiteral("DBGrid Font")), "mnuDBGridFont");
    m_gridFontGroup = new QActionGroup(this);
    mnuFontTahoma = CheckItem(mnuDBGridFont, "mnuFontTahoma", QStringLiteral("Tahoma"), m_gridFontGroup);
    mnuFontArial = CheckItem(mnuDBGridFont, "mnuFontArial", QStringLiteral("Arial"), m_gridFontGroup);
    mnuFontCalibri = CheckItem(mnuDBGridFont, "mnuFontCalibri", QStringLiteral("Calibri"), m_gridFontGroup);
    mnuFontVerdana = CheckItem(mnuDBGridFont, "mnuFontVerdana", QStringLiteral("Verdana"), m_gridFontGroup);
    mnuFontCourierNew = CheckItem(mnuDBGridFont, "mnuFontCourierNew", QStringLiteral("Courier New"), m_gridFontGroup);
    mnuFontLucidaSans = CheckItem(mnuDBGridFont, "mnuFontLucidaSans", QStringLiteral("Lucida Sans"), m_gridFontGroup);
    // The grid font and size start on Tahoma and 8, matching the font given to the grid in
    // CreateDataArea.
    mnuFontTahoma->setChecked(true);
    mnuDBGridFontSize = Named(mnuSettings->addMenu(QStringLiteral("DBGrid Font Size")), "mnuDBGridFontSize");
    m_gridFontSizeGroup = new QActionGroup(this);
    mnuFontSize08 = CheckItem(mnuDBGridFontSize, "mnuFontSize08", QStringLiteral("Font Size 8"), m_gridFontSizeGroup);
    mnuFontSize10 = CheckItem(mnuDBGridFontSize, "mnuFontSize10", QStringLiteral("Font Size 10"), m_gridFontSizeGroup);
    mnuFontSize12 = CheckItem(mnuDBGridFontSize, "mnuFontSize12", QStringLiteral("Font Size 12"), m_gridFontSizeGroup);
    mnuFontSize14 = CheckItem(mnuDBGridFontSize, "mnuFontSize14", QStringLiteral("Font Size 14"), m_gridFontSizeGroup);
    mnuFontSize08->setChecked(true);
    Separator(mnuSettings, "mnuSep034");
    // The Unicode item has no group and starts unchecked.
    mnuUnicode = CheckItem(mnuSettings, "mnuUnicode", QStringLiteral("Use Unicode (change demands reload)"));

    mnuWindow = Named(bar->addMenu(QStringLiteral("Window")), "mnuWindow");
    m_windowModeGroup = new QActionGroup(this);
    mnuWindowStayOnTop = CheckItem(mnuWindow, "mnuWindowStayOnTop", QStringLiteral("Stay On Top"), m_windowModeGroup);
    mnuWindowNormal = CheckItem(mnuWindow, "mnuWindowNormal", QStringLiteral("Normal"), m_windowModeGroup);
    // Stay On Top and Normal are exclusive; Normal starts checked.
    mnuWindowNormal->setChecked(true);

    mnuHelp = Named(bar->addMenu(QStringLiteral("Help")), "mnuHelp");
    mnuSQLiteSQL = Item(mnuHelp, "mnuSQLiteSQL", QStringLiteral("SQL Language for SQLite ..."));
    // F1 opens the SQL language help item.
    mnuSQLiteSQL->setShortcut(QKeySequence(Qt::Key_F1));
    mnuDataTypes = Item(mnuHelp, "mnuDataTypes", QStringLiteral("SQLite Data Types (web link)"));
    Separator(mnuHelp, "mnuSep51");
    mnuMapRules = Item(mnuHelp, "mnuMapRules", QStringLiteral("MapRules"));
    Separator(mnuHelp, "mnuSep52");
    mnuAbout = Item(mnuHelp, "mnuAbout", QStringLiteral("About"));

    // The SQL memos' pop-up menu; its snippet items are added by the workbench.
    mnuPopSQL = Named(new QMenu(this), "mnuPopSQL");
    // A named separator comes before the cut, copy and paste items.
    Separator(mnuPopSQL, "popmnuSep09");
    popmnuCut = Item(mnuPopSQL, "popmnuCut", QStringLiteral("Cut Selected Text"));
    popmnuCopy = Item(mnuPopSQL, "popmnuCopy", QStringLiteral("Copy Selected Text"));
    popmnuPaste = Item(mnuPopSQL, "popmnuPaste", QStringLiteral("Paste Copied Text"));
}

void TfrmCorvanemain::CreateSqlArea()
{
    // The minimum height keeps the SQL area from being dragged shut by the vertical splitter.
    PanelTop = Named(new QWidget(Splitter1), "PanelTop");
    PanelTop->setMinimumHeight(70);
    auto *topLayout = new QVBoxLayout(PanelTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    // By creation order, the lists pane is the left side of this splitter and the SQL pane the
    // right.
    Splitter3 = Named(new TSplitter(Qt::Horizontal, PanelTop), "Splitter3");
    topLayout->addWidget(Splitter3);

    // The tables and fields lists, with their bar.
    pnlTableSource = Named(new QWidget(Splitter3), "pnlTableSource");
    // This resize only sets the pane's width before layout; the splitter sizes below decide the
    // width actually used.
    pnlTableSource->resize(179, pnlTableSource->height());
    auto *sourceLayout = new QVBoxLayout(pnlTableSource);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->setSpacing(0);
    // The tables list comes first, then the fields list, each with a minimum width.
    Splitter2 = Named(new TSplitter(Qt::Horizontal, pnlTableSource), "Splitter2");
    lbTables = Named(new QListWidget(Splitter2), "lbTables");
    lbTables->setMinimumWidth(90);
    lbTables->setToolTip(QStringLiteral("SQL insert: Ctrl-DblClick"));
    lbFields = Named(new QListWidget(Splitter2), "lbFields");
    lbFields->setMinimumWidth(80);
    sourceLayout->addWidget(Splitter2, 1);
    auto *sourceBar = Named(new QWidget(pnlTableSource), "pnlTableSourceBar");
    // The bar's height is fixed, so only the lists take the pane's spare height (stretch 1).
    sourceBar->setFixedHeight(20);
    auto *sourceBarLayout = new QHBoxLayout(sourceBar);
    sourceBarLayout->setContentsMargins(2, 0, 2, 0);
    chkTablesListLeft = Named(new QCheckBox(QStringLiteral("Tables"), sourceBar), "chkTablesListLeft");
    btnTableDelete = SpeedButton(sourceBar, "btnTableDelete", QStringLiteral("✖"), QStringLiteral("Deletes focused table"));
    // The delete button and its label both start disabled.
    btnTableDelete->setEnabled(false);
    lblTableDelete = Named(new QLabel(QStringLiteral("Delete Table"), sourceBar), "lblTableDelete");
    lblTableDelete->setEnabled(false);
    btnTblListUpdate = SpeedButton(sourceBar, "btnTblListUpdate", QStringLiteral("↻"), QStringLiteral("Refresh Tables List"));
    // The refresh button starts hidden, though the stretch before it still places it at the bar's
    // right end.
    btnTblListUpdate->hide();
    sourceBarLayout->addWidget(chkTablesListLeft);
    sourceBarLayout->addWidget(btnTableDelete);
    sourceBarLayout->addWidget(lblTableDelete);
    sourceBarLayout->addStretch(1);
    sourceBarLayout->addWidget(btnTblListUpdate);
    sourceLayout->addWidget(sourceBar);
    // The whole lists pane starts hidden.
    pnlTableSource->hide();

    // The SQL tabs with the bar below them.
    auto *sqlPane = Named(new QWidget(Splitter3), "pnlSQL");
    auto *sqlLayout = new QVBoxLayout(sqlPane);
    sqlLayout->setContentsMargins(0, 0, 0, 0);
    sqlLayout->setSpacing(0);
    pgctrlSQL = Named(new QTabWidget(sqlPane), "pgctrlSQL");
    // Builds nine tabs: indexes 0 to 7 are SQL1 to SQL8, stored in mmoSQLStatement, and index 8 is
    // the Repository. For i = 2 the object is mmoSQLStatement3 on tab SQL3.
    for (int i = 0; i < 9; ++i) {
        auto *memo = new TMemo(pgctrlSQL);
        if (i < 8) {
            memo->setObjectName(QStringLiteral("mmoSQLStatement%1").arg(i + 1));
            memo->SetText(QStringLiteral("SQLStatement%1").arg(i + 1));
            mmoSQLStatement[size_t(i)] = memo;
            pgctrlSQL->addTab(memo, QStringLiteral("SQL%1").arg(i + 1));
        } else {
            memo->setObjectName(QStringLiteral("mmoSQLRepos"));
            memo->SetText(QStringLiteral("SQLRepository"));
            mmoSQLRepos = memo;
            pgctrlSQL->addTab(memo, QStringLiteral("Repository"));
        }
        // With a custom policy, a right click emits customContextMenuRequested instead of showing
        // Qt's default menu.
        memo->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // Index 8 makes the Repository the tab open at start.
    pgctrlSQL->setCurrentIndex(8);
    sqlLayout->addWidget(pgctrlSQL, 1);

    auto *sqlBar = Named(new QWidget(sqlPane), "pnlSQLBar");
    auto *sqlBarLayout = new QHBoxLayout(sqlBar);
    sqlBarLayout->setContentsMargins(2, 1, 2, 1);
    pnlTablesList = Named(new QWidget(sqlBar), "pnlTablesList");
    auto *tablesListLayout = new QHBoxLayout(pnlTablesList);
    tablesListLayout->setContentsMargins(0, 0, 0, 0);
    chkTableSource = Named(new QCheckBox(QStringLiteral("Tables"), pnlTablesList), "chkTableSource");
    tablesListLayout->addWidget(chkTableSource);
    // The tables checkbox panel starts hidden.
    pnlTablesList->hide();
    lbSQLLineNumber = Named(new QLabel(QStringLiteral("SQL Line: 0"), sqlBar), "lbSQLLineNumber");
    // Hidden on the Repository tab, it still holds its room: the buttons stay put.
    QSizePolicy lineNumberPolicy = lbSQLLineNumber->sizePolicy();
    lineNumberPolicy.setRetainSizeWhenHidden(true);
    // Retaining the size applies only when a size policy is set back on the widget, which is why
    // the policy is copied, changed and assigned.
    lbSQLLineNumber->setSizePolicy(lineNumberPolicy);
    btnSQLWordWrap = SpeedButton(sqlBar, "btnSQLWordWrap", QStringLiteral("WordWrap"), QStringLiteral("Toggle with Ctrl-W"));
    btnSearch = SpeedButton(sqlBar, "btnSearch", QStringLiteral("Find"), QStringLiteral("Ctrl-F: Find string in SQL script"));
    btnExecSQL = Named(new QPushButton(QStringLiteral("Open/Exec SQL"), sqlBar), "btnExecSQL");
    sqlBarLayout->addWidget(pnlTablesList);
    // Stretch 1 on the line label pushes the three buttons to the bar's right.
    sqlBarLayout->addWidget(lbSQLLineNumber, 1);
    sqlBarLayout->addWidget(btnSQLWordWrap);
    sqlBarLayout->addWidget(btnSearch);
    sqlBarLayout->addWidget(btnExecSQL);
    sqlLayout->addWidget(sqlBar);
    // On widening, only the SQL pane grows; the lists pane keeps its width.
    Splitter3->setStretchFactor(0, 0);
    Splitter3->setStretchFactor(1, 1);
    // The lists panel keeps its designed width when it is shown later.
    Splitter3->setSizes({ScaledToPpi(179, PixelsPerInch()), 10000});
}

void TfrmCorvanemain::CreateDataArea()
{
    // Second pane of Splitter1, below the SQL area.
    auto *dataPane = Named(new QWidget(Splitter1), "pnlData");
    auto *dataLayout = new QVBoxLayout(dataPane);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(0);

    // The row of controls above the grid.
    auto *controls = Named(new QWidget(dataPane), "pnlGridControls");
    auto *controlsLayout = new QHBoxLayout(controls);
    controlsLayout->setContentsMargins(2, 2, 2, 2);
    // The ampersand makes Alt+R the checkbox's mnemonic.
    chkReqLive = Named(new QCheckBox(QStringLiteral("&Req. Live"), controls), "chkReqLive");
    chkMemoConv = Named(new QCheckBox(QStringLiteral("Memo convert"), controls), "chkMemoConv");
    chkMemoConv->setToolTip(QStringLiteral("Query Memo/TEXT to String convert (except columns 'SQL')"));
    edMemoConv = Named(new QLineEdit(controls), "edMemoConv");
    // Only digits are accepted; an empty field also passes, since * allows zero digits.
    edMemoConv->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edMemoConv));
    edMemoConv->setPlaceholderText(QStringLiteral("Max. size"));
    edMemoConv->setToolTip(QStringLiteral("Output Field: Max. Characters"));
    edMemoConv->setMaximumWidth(70);
    // The size field starts disabled.
    edMemoConv->setEnabled(false);
    // Bold copy of the form font, used by COMMIT, ROLLBACK and the panel's Hide button.
    QFont bold = font();
    bold.setBold(true);
    btnCommit = SpeedButton(controls, "btnCommit", QStringLiteral("COMMIT"),
                            QStringLiteral("Database is in TRANSACTION mode - COMMIT updates ?"));
    btnRollBack = SpeedButton(controls, "btnRollBack", QStringLiteral("ROLLBACK"),
                              QStringLiteral("Database is in TRANSACTION mode - ROLLBACK updates ?"));
    // Both buttons start disabled. The style sheet colours only the enabled state, so while
    // disabled they keep the style's greyed text.
    for (QToolButton *b : {btnCommit, btnRollBack}) {
        b->setFont(bold);
        b->setStyleSheet(QStringLiteral("QToolButton:enabled { color: #800000; }"));
        b->setEnabled(false);
        b->setProperty("ShowHint", false);
    }
    // The navigator shows nine buttons, and its width is fixed to MainViewState.NavigatorBaseWidth
    // as it stands when this runs.
    DBNavigator1 = Named(new TDBNavigator(controls), "DBNavigator1");
    DBNavigator1->SetVisibleButtons(nbFirst | nbPrior | nbNext | nbLast | nbInsert | nbDelete | nbEdit | nbPost | nbCancel);
    DBNavigator1->setFixedWidth(MainViewState.NavigatorBaseWidth);
    lblRecord = Named(new QLabel(QStringLiteral("Record:"), controls), "lblRecord");
    controlsLayout->addWidget(chkReqLive);
    controlsLayout->addWidget(chkMemoConv);
    controlsLayout->addWidget(edMemoConv);
    controlsLayout->addWidget(btnCommit);
    controlsLayout->addWidget(btnRollBack);
    // The stretch pushes the record label and navigator to the right end of the row.
    controlsLayout->addStretch(1);
    controlsLayout->addWidget(lblRecord);
    controlsLayout->addWidget(DBNavigator1);
    dataLayout->addWidget(controls);

    // The grid with the picture panel at its right.
    DataSplitter = Named(new TSplitter(Qt::Horizontal, dataPane), "DataSplitter");
    DBGrid1 = Named(new TDBGrid(DataSplitter), "DBGrid1");
    DBGrid1->SetDataSource(DataSource1);
    // The grid and its titles get their own Tahoma 8, set apart from the form's font.
    QFont gridFont(QStringLiteral("Tahoma"), 8);
    DBGrid1->setFont(gridFont);
    DBGrid1->SetTitleFont(gridFont);

    pnlPicturePanel = Named(new QWidget(DataSplitter), "pnlPicturePanel");
    // The width set here only applies before layout; the minimum width and splitter sizes below
    // govern the panel.
    pnlPicturePanel->resize(185, pnlPicturePanel->height());
    auto *pictLayout = new QVBoxLayout(pnlPicturePanel);
    pictLayout->setContentsMargins(1, 0, 1, 0);
    Image1 = Named(new QLabel(pnlPicturePanel), "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    // A 1x1 minimum lets the picture label shrink as far as the panel does, whatever pixmap it
    // holds.
    Image1->setMinimumSize(1, 1);
    pictLayout->addWidget(Image1, 1);
    pnlImageControl = Named(new QWidget(pnlPicturePanel), "pnlImageControl");
    // 48 pixels high as designed, or higher where its rows need more.
    pnlImageControl->setMinimumHeight(48);
    // A fixed vertical policy keeps the control block at its height, leaving the spare height to
    // the picture (stretch 1).
    pnlImageControl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *imageControlLayout = new QVBoxLayout(pnlImageControl);
    imageControlLayout->setContentsMargins(2, 0, 2, 0);
    imageControlLayout->setSpacing(0);
    Label1 = Named(new QLabel(QStringLiteral("Size:"), pnlImageControl), "Label1");
    lSize = Named(new QLabel(pnlImageControl), "lSize");
    lblFormat = Named(new QLabel(pnlImageControl), "lblFormat");
    lblPictureSize = Named(new QLabel(pnlImageControl), "lblPictureSize");
    lblPictureSize->setToolTip(QStringLiteral("Picture Width"));
    btnPictPanelHide = Named(new QPushButton(QStringLiteral("Hide"), pnlImageControl), "btnPictPanelHide");
    btnPictPanelHide->setFont(bold);
    btnPictPanelHide->setToolTip(QStringLiteral("Ctrl-H: Hide this panel"));
    // Each label keeps room for the widest text it shows, so that no text runs
    // into its neighbour: the size above, the format beside the pixel size below.
    FitLabelToTexts(*lSize, {QStringLiteral("1024 Bytes"), QStringLiteral("1024.0 KBytes"),
                             QStringLiteral("2048.0 MBytes")});
    // Widest format texts reserved: the longest format name and the no-picture message.
    FitLabelToTexts(*lblFormat, {QStringLiteral("ICO or other format"),
                                 QStringLiteral("No picture detected.")});
    // Room for a picture size of five digits each way.
    FitLabelToTexts(*lblPictureSize, {QStringLiteral("10000x10000")});
    // First row: the Size caption, its value, a stretch, then Hide at the right.
    auto *sizeRow = new QHBoxLayout();
    sizeRow->setSpacing(4);
    sizeRow->addWidget(Label1);
    sizeRow->addWidget(lSize);
    sizeRow->addStretch(1);
    sizeRow->addWidget(btnPictPanelHide);
    imageControlLayout->addLayout(sizeRow);
    // Second row: format at the left, pixel size pushed to the right.
    auto *formatRow = new QHBoxLayout();
    formatRow->setSpacing(4);
    formatRow->addWidget(lblFormat);
    formatRow->addStretch(1);
    formatRow->addWidget(lblPictureSize);
    imageControlLayout->addLayout(formatRow);
    pnlPictureImportExport = Named(new QWidget(pnlImageControl), "pnlPictureImportExport");
    auto *buttonsRow = new QHBoxLayout(pnlPictureImportExport);
    buttonsRow->setContentsMargins(0, 0, 0, 0);
    buttonsRow->setSpacing(1);
    btnPictImport = Named(new QPushButton(QStringLiteral("Import"), pnlPictureImportExport), "btnPictImport");
    btnPictExport = Named(new QPushButton(QStringLiteral("Export"), pnlPictureImportExport), "btnPictExport");
    btnPictOK = Named(new QPushButton(QStringLiteral("OK"), pnlPictureImportExport), "btnPictOK");
    btnPictClear = Named(new QPushButton(QStringLiteral("Clear"), pnlPictureImportExport), "btnPictClear");
    btnPictCancel = Named(new QPushButton(QStringLiteral("Cancel"), pnlPictureImportExport), "btnPictCancel");
    for (QPushButton *b : {btnPictImport, btnPictExport, btnPictOK, btnPictClear, btnPictCancel})
        buttonsRow->addWidget(b);
    // Captions decide each button's width, the Hide button included.
    FitButtonsToCaptions({btnPictPanelHide, btnPictImport, btnPictExport, btnPictOK, btnPictClear,
                          btnPictCancel});
    // Disabling the parent disables each button in the row.
    pnlPictureImportExport->setEnabled(false);
    imageControlLayout->addWidget(pnlPictureImportExport);
    pictLayout->addWidget(pnlImageControl);
    // The designed width is a minimum: the panel is never narrower than its rows.
    pnlPicturePanel->setMinimumWidth(std::max(185, pictLayout->minimumSize().width()));

    // When the window widens, only the grid grows; the picture panel keeps its width.
    DataSplitter->setStretchFactor(0, 1);
    DataSplitter->setStretchFactor(1, 0);
    DataSplitter->setSizes({10000, ScaledToPpi(185, PixelsPerInch())});
    // handle(1) is the handle between grid and panel. As Splitter4 it is hidden together with the
    // panel when the panel is hidden.
    Splitter4 = Named(DataSplitter->handle(1), "Splitter4");
    dataLayout->addWidget(DataSplitter, 1);
}
