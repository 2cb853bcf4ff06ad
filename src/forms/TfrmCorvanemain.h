#pragma once

#include "platform/db/DBNavigator.h"
#include "platform/ui/DialogService.h"
#include "shell/Settings.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDBGrid;
class TField;
class TLiteConnection;
class TLiteQuery;
class TLiteTable;
class TMemo;
class TSplitter;
class TStatusBar;
class TPictureView;
class TWICImage;
class TfrmBlob;
class TfrmColumnWidths;
class TfrmMemo;
class TfrmTableSchema;

// The main window. Its components carry the names the whole program uses;
// its handlers live in the folder of the subsystem that owns them
// (shell/, workbench/, dataview/, editors/).
class TfrmCorvanemain : public QMainWindow
{
    Q_OBJECT

public:
    // programFile: the program file's full path (its folder holds the INI file
    // and the SQL tab folder); arguments: the command line without the program.
    explicit TfrmCorvanemain(const QString &programFile, const QStringList &arguments,
                             QWidget *parent = nullptr);
    ~TfrmCorvanemain() override;

    // --- records of the main unit, alive as long as the window -----------------
    ::ProgramInfo ProgramInfo;
    ::MainSettings MainSettings;
    ::MainViewState MainViewState;

    // --- data components ------------------------------------------------------
    TLiteConnection *LiteConnection1 = nullptr;
    TLiteQuery *LiteQuery1 = nullptr;
    TLiteQuery *LiteQuerySys = nullptr;
    TLiteQuery *qrySQLiteVers = nullptr;
    TLiteTable *LiteTable1 = nullptr;
    TDataSource *DataSource1 = nullptr;
    TClientDataSet *cdsColumnReSize = nullptr;

    // --- menus ----------------------------------------------------------------
    QMenu *mnuDatabase = nullptr, *mnuTables = nullptr, *mnuColumns = nullptr,
          *mnuExport = nullptr, *mnuSQL = nullptr, *mnuSettings = nullptr, *mnuWindow = nullptr,
          *mnuHelp = nullptr, *mnuSqlFont = nullptr, *mnuSqlFontSize = nullptr,
          *mnuDBGridFont = nullptr, *mnuDBGridFontSize = nullptr, *mnuPopSQL = nullptr;
    QAction *mnuDatabaseSelect = nullptr, *mnuDatabaseClose = nullptr,
            *mnuDatabaseCompact = nullptr, *mnuDatabaseBackup = nullptr,
            *mnuDatabaseCreate = nullptr, *mnuDataBaseParams = nullptr,
            *mnuImportCSVtext = nullptr, *mnuExit = nullptr;
    QAction *mnuTableSchema = nullptr, *mnuTableDefinitions = nullptr, *mnuViewDefs = nullptr,
            *mnuIndexDefs = nullptr, *mnuTableClose = nullptr;
    QAction *mnuColumnWidthsSave = nullptr, *mnuColumnWidthsReuseMatch = nullptr,
            *mnuColumnWidthsReuseAny = nullptr, *mnuColumnsAdjustNum = nullptr;
    QAction *mnuTextExport = nullptr, *mnuExportCDS = nullptr;
    QAction *mnuSQLload = nullptr, *mnuSQLsave = nullptr, *mnuSQLdisconnect = nullptr,
            *mnuSqlFontCourier = nullptr, *mnuSqlFontLucidaCons = nullptr,
            *mnuSqlFontSize08 = nullptr, *mnuSqlFontSize10 = nullptr, *mnuSqlFontSize12 = nullptr;
    QAction *mnuDBGridAutoedit = nullptr, *mnuMemoDisplLead = nullptr,
            *mnuDisplMemoDBGridMarker = nullptr, *mnuTitleFontBold = nullptr,
            *mnuColoredGridLines = nullptr, *mnuFontTahoma = nullptr, *mnuFontArial = nullptr,
            *mnuFontCalibri = nullptr, *mnuFontVerdana = nullptr, *mnuFontCourierNew = nullptr,
            *mnuFontLucidaSans = nullptr, *mnuFontSize08 = nullptr, *mnuFontSize10 = nullptr,
            *mnuFontSize12 = nullptr, *mnuFontSize14 = nullptr, *mnuUnicode = nullptr;
    QAction *mnuWindowStayOnTop = nullptr, *mnuWindowNormal = nullptr;
    QAction *mnuSQLiteSQL = nullptr, *mnuDataTypes = nullptr, *mnuMapRules = nullptr,
            *mnuAbout = nullptr;
    QAction *popmnuCut = nullptr, *popmnuCopy = nullptr, *popmnuPaste = nullptr;

    // --- SQL area ---------------------------------------------------------------
    QWidget *PanelTop = nullptr;
    TSplitter *Splitter1 = nullptr;   // SQL area above, data area below
    TSplitter *Splitter3 = nullptr;   // lists panel left of the SQL tabs
    TSplitter *Splitter2 = nullptr;   // tables list left of the fields list
    QWidget *pnlTableSource = nullptr;
    QListWidget *lbTables = nullptr;
    QListWidget *lbFields = nullptr;
    QToolButton *btnTblListUpdate = nullptr;
    QCheckBox *chkTablesListLeft = nullptr;
    QToolButton *btnTableDelete = nullptr;
    QLabel *lblTableDelete = nullptr;
    QTabWidget *pgctrlSQL = nullptr;
    std::array<TMemo *, 8> mmoSQLStatement{};   // mmoSQLStatement1 .. mmoSQLStatement8
    TMemo *mmoSQLRepos = nullptr;
    QWidget *pnlTablesList = nullptr;
    QCheckBox *chkTableSource = nullptr;
    QLabel *lbSQLLineNumber = nullptr;
    QToolButton *btnSQLWordWrap = nullptr;
    QToolButton *btnSearch = nullptr;
    QPushButton *btnExecSQL = nullptr;

    // --- data area --------------------------------------------------------------
    QCheckBox *chkReqLive = nullptr;
    QCheckBox *chkMemoConv = nullptr;
    QLineEdit *edMemoConv = nullptr;
    QToolButton *btnCommit = nullptr;
    QToolButton *btnRollBack = nullptr;
    TDBNavigator *DBNavigator1 = nullptr;
    QLabel *lblRecord = nullptr;
    TSplitter *DataSplitter = nullptr;  // holds the grid, Splitter4 and the picture panel
    TDBGrid *DBGrid1 = nullptr;
    QWidget *Splitter4 = nullptr;       // the bar between the grid and the picture panel
    QWidget *pnlPicturePanel = nullptr;
    QLabel *Image1 = nullptr;
    QWidget *pnlImageControl = nullptr;
    QLabel *Label1 = nullptr, *lSize = nullptr, *lblFormat = nullptr, *lblPictureSize = nullptr;
    QPushButton *btnPictPanelHide = nullptr;
    QWidget *pnlPictureImportExport = nullptr;
    QPushButton *btnPictImport = nullptr, *btnPictExport = nullptr, *btnPictOK = nullptr,
                *btnPictClear = nullptr, *btnPictCancel = nullptr;
    TStatusBar *StatusBar1 = nullptr;

    // --- file dialogs -------------------------------------------------------------
    FileDialogOptions OpenDialog1, dlgCreateDatabase, dlgSqlOpen, dlgSqlSave;

    // The memo of the active tab (8: the repository memo); nullptr for any other index.
    TMemo *ActiveSQLMemo() const;
    // The dataset the grid shows through DataSource1.
    TDataSet *GridDataSet() const;
    // Screen density used for the designed pixel sizes.
    int PixelsPerInch() const;

    // --- shell: start-up, keys, close (shell/) -------------------------------------
    void FormCreate();
    void FormShow();
    // The show handler's first step, the window's stored bounds; run as the
    // window is about to appear, before its native window exists.
    void FormShowBounds();
    void LiteConnection1AfterConnect();
    void FormCloseQuery(bool &canClose);
    void FormClose();
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift);
    void FormResize();
    void mnuExitClick();
    void ReadWindowsVersion();

    // --- shell: database commands and the Unicode switch (shell/) ---------------------
    void mnuDatabaseSelectClick();
    void mnuDatabaseCreateClick();
    void mnuDatabaseCloseClick();
    void mnuDatabaseCompactClick();
    void mnuDataBaseParamsClick();
    void mnuUnicodeClick();
    void BindDatabaseCommandHandlers();

    // --- workbench: running SQL, tabs, inserter (workbench/) -------------------------
    void ShowNavigatorRefresh();
    void HideNavigatorRefresh();
    void btnExecSQLClick();
    void btnCommitClick();
    void btnRollBackClick();
    void btnCommitMouseEnter();
    void btnRollBackMouseEnter();
    void chkMemoConvClick();
    void LiteQuery1BeforeOpen();
    void LiteQuery1AfterClose();
    void LiteQuery1BeforeInsert();
    void LiteQuery1AfterPost();
    void LiteQuery1BeforeRefresh();
    int MessageDlgTimed(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
    void LoadSQLTabFiles();
    void SaveSQLTabFiles();
    void ShowSQLLinePosition();
    void ApplySQLFont();
    void pgctrlSQLChange();
    void mmoSQLStatement1KeyUp();
    void mmoSQLStatement1MouseUp();
    void btnSQLWordWrapClick();
    void btnSearchClick();
    void mnuSqlFontCourierClick();
    void mnuSqlFontLucidaConsClick();
    void mnuSqlFontSize08Click();
    void mnuSqlFontSize10Click();
    void mnuSqlFontSize12Click();
    void InsertSQLText(const QString &Text);
    void PopMnuSQLPopup();
    void popmnuCutClick();
    void popmnuCopyClick();
    void popmnuPasteClick();

    // SQL menu and SQL statement files (workbench/SqlMenu.cpp)
    void mnuSQLClick();
    void mnuSQLloadClick();
    void mnuSQLsaveClick();
    void mnuSQLdisconnectClick();

    // --- dataview: lists, table view, grid display (dataview/) -----------------------
    void RefreshTablesList();
    void RefreshFieldsList();
    void btnTblListUpdateClick();
    void chkTableSourceClick();
    void chkTablesListLeftClick();
    void lbTablesClick();
    void lbTablesDblClick();
    void lbFieldsDblClick();
    void OpenTableInGrid(const QString &Name);
    void LiteTable1AfterClose();
    void LiteTable1AfterPost();
    void LiteTable1BeforeInsert();
    void btnTableDeleteClick();
    void mnuTableCloseClick();
    void mnuTablesClick();
    void ShowFieldType(TDBGrid *Grid);
    void DBGrid1DrawDataCell(QPainter &canvas, const QRect &rect, TField *field);
    void DBGrid1DrawColumnCell(QPainter &canvas, const QRect &rect, int column, TField *field);
    void DBGrid1ColEnter();
    void DBGrid1DblClick();
    void DataSource1DataChange(TField *field);
    void mnuDBGridAutoeditClick();
    void mnuMemoDisplLeadClick();
    void mnuDisplMemoDBGridMarkerClick();
    void mnuTitleFontBoldClick();
    void mnuColoredGridLinesClick();
    void mnuFontTahomaClick();
    void mnuFontArialClick();
    void mnuFontCalibriClick();
    void mnuFontVerdanaClick();
    void mnuFontCourierNewClick();
    void mnuFontLucidaSansClick();
    void mnuFontSize08Click();
    void mnuFontSize10Click();
    void mnuFontSize12Click();
    void mnuFontSize14Click();
    void ApplySavedColumnWidths();
    // Before a command closes or replaces the grid's dataset: an edit typed
    // into the grid and not yet posted is posted. A refused post throws, so
    // the command ends there with the row in edit and the typed value kept.
    void PostGridEdit();

    // --- editors: picture panel, memo and BLOB editors (editors/) --------------------
    void btnPictPanelHideClick();
    void ShowBlobPicture();
    void ClearPicture();
    void ShowMemoEditor();
    void ShowBlobEditor();

    // --- schema listings and the table-schema window (dataview/) --------------------
    TfrmTableSchema *frmTableSchema = nullptr;
    void mnuTableDefinitionsClick();
    void mnuViewDefsClick();
    void mnuIndexDefsClick();
    void mnuTableSchemaClick();
    void BindSchemaListingsHandlers();

    // --- column widths and the column-width window (dataview/) ----------------------
    TfrmColumnWidths *frmColumnWidths = nullptr;
    void mnuColumnWidthsSaveClick();
    void mnuColumnWidthsReuseMatchClick();
    void mnuColumnWidthsReuseAnyClick();
    void mnuColumnsAdjustNumClick();
    void BindColumnWidthsHandlers();
    void CreateColumnWidthsWindow();

    // --- client-dataset export and the text import/export items (dataview/) ---------
    FileDialogOptions dlgCdsExport;
    void mnuExportCDSClick();
    void mnuImportCSVtextClick();
    void BindExportHandlers();

    // --- backup, About box, help links, window modes (shell/) ------------------------
    void mnuDatabaseBackupClick();
    void mnuAboutClick();
    void mnuSQLiteSQLClick();
    void mnuDataTypesClick();
    void mnuMapRulesClick();
    void mnuWindowStayOnTopClick();
    void mnuWindowNormalClick();
    void PanelTopResize();
    void BindShellMiscHandlers();

    // --- picture panel (editors/) ------------------------------------------------------
    TPictureView *Image1Picture = nullptr;   // the picture shown in Image1
    FileDialogOptions odGraphic, sdGraphic;
    void BindPicturePanelHandlers();
    void btnPictImportClick();
    void btnPictExportClick();
    void btnPictOKClick();
    void btnPictClearClick();
    void btnPictCancelClick();
    // The grid's selected field when it is a BLOB field, else nullptr.
    TField *SelectedBlobField() const;
    // PictureWidth "x" PictureHeight.
    QString PictureSizeText() const;
    // Import's and Clear's first question in browse state; false ends the handler.
    bool EnterPictureEditMode(TMsgDlgBtn defaultButton);
    // The end of Import, once the file's bytes have decoded: the field takes
    // them and the panel shows their picture, or the failure is raised.
    void ImportBlobPicture(TField *field, const TWICImage &picture);
    // Import's last step: the field's byte size and the last pixel size.
    void ShowImportedSizes(TField *field);
    // The end of ShowBlobPicture, once the picture of CurrentBlobField is
    // decoded or known to be none: the format, size and field-type texts.
    void ShowBlobPictureTexts();
    // Esc while a picture decodes: the decode is abandoned, as no picture.
    void AbandonBlobPicture();

    // --- memo editor (editors/) --------------------------------------------------------
    TfrmMemo *frmMemo = nullptr;   // created once at start, owned by this window
    void CreateMemoEditor();

    // --- BLOB editor (editors/) --------------------------------------------------------
    TfrmBlob *frmBlob = nullptr;   // the one BLOB editor of the run
    void CreateBlobEditor();

    // For tests and the program block: whether FormCreate stopped at a failed open.
    bool OpenFailed() const { return m_openFailed; }

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Form building (forms/) and each family's binding of its handlers.
    void CreateComponents();
    // The other windows of the run, created once right after the main window's
    // create handler (forms/OtherWindows.cpp).
    void CreateOtherWindows();
    void FitStatusPanels();
    void CreateMenus();
    void CreateSqlArea();
    void CreateDataArea();
    void BindShellHandlers();
    void BindWorkbenchHandlers();
    void BindDataviewHandlers();
    void BindEditorsHandlers();
    void BindSqlRunHandlers();
    void BindSqlTabsHandlers();
    void BindTextInsertHandlers();
    void BindSqlMenuHandlers();
    void BindLongRunHandlers();
    void BindTableListsHandlers();
    void BindTableViewHandlers();
    void BindGridDisplayHandlers();
    bool IsPreviewKey(int key, Qt::KeyboardModifiers shift) const;
    // Before the window's parts go: no data event may reach its handlers.
    void DetachDataLayer();

protected:
    // Runs a handler inside the guard, as every event of the window does.
    void OnClick(QAbstractButton *button, void (TfrmCorvanemain::*handler)());
    void OnTriggered(QAction *action, void (TfrmCorvanemain::*handler)());
    // For a checkable item whose handler flips the check mark itself: Qt's own
    // flip before `triggered` is undone first.
    void OnToggleTriggered(QAction *action, void (TfrmCorvanemain::*handler)());
    void Run(const std::function<void()> &handler);

private:
    QString m_programFile;
    QStringList m_arguments;
    bool m_shown = false;
    bool m_openFailed = false;
    // The columns of the tables list's entry could not be read, and that was
    // shown, since the last mouse press on the list.
    bool m_fieldsFailureShownSincePress = false;
    // Per tab whose file existed at start: the memo's text right after reading
    // it (or failing to). A tab still holding it is not written at close, so a
    // file in another encoding, or one we could not read, keeps its bytes.
    std::array<std::optional<QString>, 9> m_sqlTabTextAsLoaded;
    QActionGroup *m_sqlFontGroup = nullptr, *m_sqlFontSizeGroup = nullptr,
                 *m_gridFontGroup = nullptr, *m_gridFontSizeGroup = nullptr,
                 *m_columnReuseGroup = nullptr, *m_windowModeGroup = nullptr;
};

// The one main window of the run (set while it exists).
extern TfrmCorvanemain *frmCorvanemain;
