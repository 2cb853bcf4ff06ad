#include "forms/TfrmMemo.h"

#include "platform/ui/HandlerGuard.h"
#include "shell/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a T owned by parent and names it; the text is set only when T has setText and the text
// is not empty, so QWidget, QGroupBox or QMenuBar compile here and keep their default text.
template <typename T> T *Named(QWidget *parent, const char *name, const QString &text = {})
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (requires { w->setText(text); }) {
        if (!text.isEmpty())
            w->setText(text);
    }
    return w;
}

// A tool button with caption and tooltip, appended to the row; an empty hint leaves no tooltip.
QToolButton *Tool(QWidget *parent, QHBoxLayout *row, const char *name, const QString &caption,
                  const QString &hint)
{
    auto *b = Named<QToolButton>(parent, name, caption);
    b->setToolTip(hint);
    row->addWidget(b);
    return b;
}

} // namespace

// m_viewState is a reference to the caller's record, so that record must outlive this window.
TfrmMemo::TfrmMemo(::MainViewState &viewState, QWidget *parent)
    : QDialog(parent), m_viewState(viewState), m_encoding(AnsiEncoding())
{
    setObjectName(QStringLiteral("frmMemo"));
    CreateComponents();
    BindHandlers();
}

void TfrmMemo::CreateComponents()
{
    setWindowTitle(QStringLiteral("Memo Field"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // The window opens at 640 by 480 and can shrink to no less than 390 by 400.
    setMinimumSize(390, 400);
    resize(640, 480);

    auto *outer = new QVBoxLayout(this);
    MainMenu1 = Named<QMenuBar>(this, "MainMenu1");
    mnuItalics = new QAction(QStringLiteral("Italics"), this);
    mnuItalics->setObjectName(QStringLiteral("mnuItalics"));
    mnuItalics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuItalics->setVisible(false);
    MainMenu1->addAction(mnuItalics);
    MainMenu1->setVisible(false); // its only item is hidden
    outer->setMenuBar(MainMenu1);

    grpMemo = Named<QGroupBox>(this, "grpMemo");
    grpMemo->setTitle(QStringLiteral("Displaying / Editing Memo: "));
    outer->addWidget(grpMemo, 1);
    auto *inside = new QVBoxLayout(grpMemo);

    RichEdit1 = Named<QTextEdit>(grpMemo, "RichEdit1");
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setTabChangesFocus(false);
    RichEdit1->setAcceptRichText(false); // pasting brings text, not foreign formatting
    // Placeholder text; it counts as a change for m_editorChanged once the binding below is made,
    // but this runs before BindHandlers, so it does not set the flag.
    RichEdit1->setPlainText(QStringLiteral("RichEdit1"));
    inside->addWidget(RichEdit1, 1);

    pnlEditFormatting = Named<QWidget>(grpMemo, "pnlEditFormatting");
    auto *fmt = new QHBoxLayout(pnlEditFormatting);
    fmt->setContentsMargins(0, 0, 0, 0);
    // The ampersand makes T the button's Alt mnemonic.
    btnStdText = Tool(pnlEditFormatting, fmt, "btnStdText", QStringLiteral("Standard &Text "), {});
    btnBold = Tool(pnlEditFormatting, fmt, "btnBold", QStringLiteral("B"),
                   QStringLiteral("Bold - [Ctrl]-B"));
    btnItalics = Tool(pnlEditFormatting, fmt, "btnItalics", QStringLiteral("I"),
                      QStringLiteral("Italics - [Ctrl]-I"));
    btnUnderline = Tool(pnlEditFormatting, fmt, "btnUnderline", QStringLiteral("U"),
                        QStringLiteral("Underline - [Ctrl]-U"));
    btnStrikeOut = Tool(pnlEditFormatting, fmt, "btnStrikeOut", QStringLiteral("S"),
                        QStringLiteral("StrikeOut - [Ctrl]-S"));
    btnRed = Tool(pnlEditFormatting, fmt, "btnRed", QStringLiteral("R"),
                  QStringLiteral("Red - [Ctrl]-[Shift]-R"));
    btnGreen = Tool(pnlEditFormatting, fmt, "btnGreen", QStringLiteral("G"),
                    QStringLiteral("Green - [Ctrl]-[Shift]-G"));
    // Same caption as btnBold; only the tooltip tells the two apart.
    btnBlue = Tool(pnlEditFormatting, fmt, "btnBlue", QStringLiteral("B"),
                   QStringLiteral("Blue - [Ctrl]-[Shift]-B"));
    btnCourier10 = Tool(pnlEditFormatting, fmt, "btnCourier10", QStringLiteral("Courier 10"),
                        QStringLiteral("Changes selected text into Courier New size 10"));
    btnCourier12 = Tool(pnlEditFormatting, fmt, "btnCourier12", QStringLiteral("Courier 12"),
                        QStringLiteral("Changes selected text into Courier New size 12"));
    fmt->addStretch(1);
    inside->addWidget(pnlEditFormatting);

    auto *middle = new QHBoxLayout;
    lblSize = Named<QLabel>(grpMemo, "lblSize", QStringLiteral("100 bytes"));
    middle->addWidget(lblSize);
    pnlIndentBullet = Named<QWidget>(grpMemo, "pnlIndentBullet");
    auto *ib = new QHBoxLayout(pnlIndentBullet);
    ib->setContentsMargins(0, 0, 0, 0);
    btnIndent = Tool(pnlIndentBullet, ib, "btnIndent", QStringLiteral("Ind"),
                     QStringLiteral("Indent"));
    btnBullets = Tool(pnlIndentBullet, ib, "btnBullets", QStringLiteral("\u2022"),
                      QStringLiteral("Bullets"));
    btnAlignLeft = Tool(pnlIndentBullet, ib, "btnAlignLeft", QStringLiteral("L"),
                        QStringLiteral("Align Left"));
    btnAlignCenter = Tool(pnlIndentBullet, ib, "btnAlignCenter", QStringLiteral("C"),
                          QStringLiteral("Center"));
    btnAlignRight = Tool(pnlIndentBullet, ib, "btnAlignRight", QStringLiteral("R"),
                         QStringLiteral("Align Right"));
    middle->addWidget(pnlIndentBullet);
    middle->addStretch(1);
    pnlTabButtons = Named<QWidget>(grpMemo, "pnlTabButtons");
    auto *tabs = new QHBoxLayout(pnlTabButtons);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->addWidget(Named<QLabel>(pnlTabButtons, "lblTabs", QStringLiteral("Tabs:")));
    auto tabButton = [&](const char *name, const char *caption, const char *hint) {
        auto *b = Named<QPushButton>(pnlTabButtons, name, QString::fromLatin1(caption));
        b->setToolTip(QString::fromLatin1(hint));
        // Not auto-default, so Enter never presses a tab button that has focus.
        b->setAutoDefault(false);
        tabs->addWidget(b);
        return b;
    };
    btnTabsNarrow = tabButton("btnTabsNarrow", "Narrow",
                              "Display Tab Narrow (persistent only for RTF)");
    btnTabsMedium = tabButton("btnTabsMedium", "Medium",
                              "Display Tab Medium (persistent only for RTF)");
    btnTabsWide = tabButton("btnTabsWide", "Wide", "Display Tab Wide (persistent only for RTF)");
    btnTabsXWide = tabButton("btnTabsXWide", "Xwide",
                             "Display Tab eXtra Wide (persistent only for RTF)");
    middle->addWidget(pnlTabButtons);
    inside->addLayout(middle);

    auto *okRow = new QHBoxLayout;
    btnOK = Named<QPushButton>(grpMemo, "btnOK", QStringLiteral("OK"));
    // Enter pressed where no control takes it clicks OK; the editor takes Enter for its own new
    // lines.
    btnOK->setDefault(true);
    btCancel = Named<QPushButton>(grpMemo, "btCancel", QStringLiteral("Cancel"));
    btCancel->setAutoDefault(false);
    chkRtfFormatting = Named<QCheckBox>(grpMemo, "chkRtfFormatting",
                                        QStringLiteral("RTF Text Formatting"));
    okRow->addWidget(btnOK);
    okRow->addWidget(btCancel);
    okRow->addStretch(1);
    okRow->addWidget(chkRtfFormatting);
    inside->addLayout(okRow);

    auto *bottom = new QHBoxLayout;
    btnImport = Named<QPushButton>(this, "btnImport", QStringLiteral("Import"));
    btnExport = Named<QPushButton>(this, "btnExport", QStringLiteral("Export"));
    btnClear = Named<QPushButton>(this, "btnClear", QStringLiteral("Clear"));
    for (QPushButton *b : {btnImport, btnExport, btnClear}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    bottom->addStretch(1);
    outer->addLayout(bottom);

    // Import offers three filters and needs an existing file; Export offers text files only and
    // asks before overwriting.
    dlgMemoImport.filter =
        QStringLiteral("Text files (*.txt)|*.txt|RTF files (*.rtf)|*.rtf|Any files (*.*)|*.*");
    dlgMemoImport.defaultExt = QStringLiteral("txt");
    dlgMemoImport.fileMustExist = true;
    dlgMemoExport.filter = QStringLiteral("Text files (*.txt)|*.txt");
    dlgMemoExport.defaultExt = QStringLiteral("txt");
    dlgMemoExport.overwritePrompt = true;

    // The form previews every key before the focused control.
    RichEdit1->installEventFilter(this);
}

void TfrmMemo::BindHandlers()
{
    // Routes a button's click through Guarded to the given member handler.
    auto bind = [this](QAbstractButton *button, void (TfrmMemo::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    connect(btnOK, &QAbstractButton::clicked, this, [this] {
        // written turns true only once btnOKClick has returned; if it does not, accept is skipped
        // and the window stays open.
        bool written = false;
        Guarded([this, &written] {
            btnOKClick();
            written = true;
        });
        // A failed write keeps the window open, so the text is not lost.
        if (written)
            accept();
    });
    // Cancel closes the window in every case, whatever btCancelClick does.
    connect(btCancel, &QAbstractButton::clicked, this, [this] {
        Guarded([this] { btCancelClick(); });
        reject();
    });
    // Any change to the document, typed or set by code, marks the editor changed; nothing in this
    // file clears the flag.
    connect(RichEdit1->document(), &QTextDocument::contentsChange, this,
            [this] { m_editorChanged = true; });
    bind(btnImport, &TfrmMemo::btnImportClick);
    bind(btnExport, &TfrmMemo::btnExportClick);
    bind(btnClear, &TfrmMemo::btnClearClick);
    // toggled also fires when code calls setChecked, not only on a user click, so setting the box
    // from code runs chkRtfFormattingClick too.
    connect(chkRtfFormatting, &QCheckBox::toggled, this,
            [this] { Guarded([this] { chkRtfFormattingClick(); }); });
    connect(mnuItalics, &QAction::triggered, this,
            [this] { Guarded([this] { mnuItalicsClick(); }); });
    bind(btnStdText, &TfrmMemo::btnStdTextClick);
    bind(btnBold, &TfrmMemo::btnBoldClick);
    bind(btnItalics, &TfrmMemo::btnItalicsClick);
    bind(btnUnderline, &TfrmMemo::btnUnderlineClick);
    bind(btnStrikeOut, &TfrmMemo::btnStrikeOutClick);
    bind(btnRed, &TfrmMemo::btnRedClick);
    bind(btnGreen, &TfrmMemo::btnGreenClick);
    bind(btnBlue, &TfrmMemo::btnBlueClick);
    bind(btnCourier10, &TfrmMemo::btnCourier10Click);
    bind(btnCourier12, &TfrmMemo::btnCourier12Click);
    bind(btnIndent, &TfrmMemo::btnIndentClick);
    bind(btnBullets, &TfrmMemo::btnBulletsClick);
    bind(btnAlignLeft, &TfrmMemo::btnAlignLeftClick);
    bind(btnAlignCenter, &TfrmMemo::btnAlignCenterClick);
    bind(btnAlignRight, &TfrmMemo::btnAlignRightClick);
    bind(btnTabsNarrow, &TfrmMemo::btnTabsNarrowClick);
    bind(btnTabsMedium, &TfrmMemo::btnTabsMediumClick);
    bind(btnTabsWide, &TfrmMemo::btnTabsWideClick);
    bind(btnTabsXWide, &TfrmMemo::btnTabsXWideClick);
}

// Returns the raw QDialog code: Accepted after OK, Rejected after Cancel, Esc or the close button.
int TfrmMemo::ShowModal()
{
    return exec();
}

void TfrmMemo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows sent by the window system, such as a restore from minimized, neither re-centre nor
    // rerun FormShow.
    if (event->spontaneous())
        return;
    if (!m_shownOnce) {
        // The first showing of the run centres the window on the screen its
        // stored position lies on.
        m_shownOnce = true;
        // The screen the window currently sits on; with none known the window keeps its position.
        QScreen *s = screen();
        if (s) {
            QRect area = s->availableGeometry();
            QRect frame = frameGeometry();
            frame.moveCenter(area.center());
            // The centred frame is clamped so its left and top edges stay inside the available
            // area: a frame 1500 wide on an area 1366 wide from x 0 would centre at about -67 and
            // is moved to 0, keeping the title bar reachable.
            move(qMax(frame.left(), area.left()), qMax(frame.top(), area.top()));
        }
    }
    // FormShow runs on each non-spontaneous showing, after the centring of the first one.
    Guarded([this] { FormShow(); });
}

// accept, reject and the close button all end here, so FormClose runs before the window hides and
// exec returns.
void TfrmMemo::done(int result)
{
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}

void TfrmMemo::keyPressEvent(QKeyEvent *event)
{
    // Esc presses the cancel button, as the window's cancel button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking Cancel, rather than calling reject, runs btCancelClick as a mouse click would;
        // Esc with any modifier falls through to FormKeyDown.
        btCancel->click();
        return;
    }
    // Keys reaching the dialog itself, with focus on a button or check box, go to FormKeyDown
    // first; only keys it does not take reach QDialog, which handles Enter for the default button.
    bool taken = false;
    Guarded([&] { taken = FormKeyDown(event->key(), event->modifiers()); });
    if (!taken)
        QDialog::keyPressEvent(event);
}

bool TfrmMemo::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the editor are previewed; other events and watched objects go to
    // QDialog's handling.
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            btCancel->click();
            return true;
        }
        bool taken = false;
        Guarded([&] { taken = FormKeyDown(key->key(), key->modifiers()); });
        // A key FormKeyDown takes is consumed and never reaches the editor; if the handler fails
        // inside Guarded, taken stays false and the editor gets the key.
        return taken;
    }
    return QDialog::eventFilter(watched, event);
}
