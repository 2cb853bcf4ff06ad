/*
 * Builds the read-only schema window in code: a top bar with a bold caption and a Close button,
 * over a Courier memo that fills the rest. Key presses reach FormKeyDown before the controls act
 * on them. An event filter on the memo and the button handles keys aimed at them, and
 * keyPressEvent handles keys the window gets itself; both go through PreviewKey, which reports a
 * key as taken when the handler set it to 0. Escape, the Close button and closing by the title bar
 * all end the modal run with mrCancel, and every handler runs inside Guarded.
 */
#include "forms/TfrmTableSchema.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/Memo.h"
#include "shell/StartupRules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Rounded logical DPI of the primary screen, or 96 when there is none.
int ScreenPpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

} // namespace

TfrmTableSchema::TfrmTableSchema(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTableSchema"));
    CreateComponents();
    Guarded([this] { FormCreate(); });
}

void TfrmTableSchema::CreateComponents()
{
    const int ppi = ScreenPpi();
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The start size and the minimum are the same scaled pair, so the window opens at its
    // smallest.
    resize(ScaledToPpi(434, ppi), ScaledToPpi(381, ppi));
    // The smallest window, 450 by 420 with its frame, leaves this client area.
    setMinimumSize(ScaledToPpi(434, ppi), ScaledToPpi(381, ppi));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(ScaledToPpi(33, ppi));
    Label1 = new QLabel(QStringLiteral("Table's SQL CREATE Schema"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont labelFont(QStringLiteral("Tahoma"), 8);
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    Label1->setFixedHeight(ScaledToPpi(16, ppi));
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    btnClose = new QPushButton(QStringLiteral("&Close"), Panel2);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Not auto-default, so the button does not become the dialog's default button when it has
    // focus.
    btnClose->setAutoDefault(false);

    auto *buttonRow = new QHBoxLayout(Panel2);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(btnClose);
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(8, 4, 8, 4);
    top->addWidget(Label1);
    top->addStretch();
    top->addWidget(Panel2);

    Memo1 = new TMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Read-only still lets the keyboard move the caret and select for copying.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFont(QFont(QStringLiteral("Courier New"), 10));
    Memo1->SetText(QStringLiteral("SQL Schema"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1);

    // Key preview: the window's handler sees the keys of its controls first.
    Memo1->installEventFilter(this);
    btnClose->installEventFilter(this);
    connect(btnClose, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnCloseClick(); }); });
}

int TfrmTableSchema::ShowModal() { return exec(); }

void TfrmTableSchema::FormCreate()
{
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" :: Table's SQL CREATE"));
}

void TfrmTableSchema::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        done(mrCancel);
        // Zero tells PreviewKey the key was used, so the event stops here.
        key = 0;
    } else if (key == Qt::Key_A && (shift & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        Memo1->selectAll();
        key = 0;
    }
}

void TfrmTableSchema::btnCloseClick() { done(mrCancel); }

void TfrmTableSchema::reject() { done(mrCancel); }

bool TfrmTableSchema::PreviewKey(QKeyEvent *event)
{
    int key = event->key();
    // A local copy is handed over because FormKeyDown reports by zeroing its reference.
    Guarded([&] { FormKeyDown(key, event->modifiers()); });
    return key == 0;
}

bool TfrmTableSchema::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key before the memo or button sees it; other events go the usual
    // way.
    if (event->type() == QEvent::KeyPress)
        return PreviewKey(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void TfrmTableSchema::keyPressEvent(QKeyEvent *event)
{
    // A key its control passed on was previewed there already.
    const QWidget *focused = focusWidget();
    const bool reachedFirst = !focused || focused == this;
    // With focus on the memo or button the filter already previewed this key, so previewing again
    // would run the handler twice; the base handler gets any key that was not taken.
    if (!reachedFirst || !PreviewKey(event))
        QDialog::keyPressEvent(event);
}
