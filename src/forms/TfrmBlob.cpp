// The BLOB editor's form: components with their designed names, captions,
// fonts, colours and places. Behaviour is bound in editors/.
#include "forms/TfrmBlob.h"

#include "platform/ui/Memo.h"
#include "shell/StartupRules.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

// Sets the Qt object name from a Latin-1 literal and returns the same pointer, so creating, naming
// and storing a component fit in one expression.
template <typename T> T *Named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

const QColor LightYellow(0xFF, 0xFF, 0xA9);   // $00A9FFFF
const QColor MoneyGreen(0xC0, 0xDC, 0xC0);

// The colour of a form's or a label's own text. Buttons keep the system's
// caption colour, as the themed original draws them: the form's light yellow
// on a grey button could not be read.
void SetTextColour(QWidget *widget, const QColor &colour)
{
    // Changes a copy of the widget's palette, setting both WindowText and Text, so label captions
    // and text-entry roles take the colour. Qt passes a palette set on a widget down to its
    // children, which is why the group box and its labels are set back to black later.
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

} // namespace

TfrmBlob::TfrmBlob(QWidget *parent) : QDialog(parent)
{
    // Components must exist before BindHandlers runs, because the handlers are bound to these
    // member pointers, which stay null until CreateComponents fills them.
    CreateComponents();
    BindHandlers();
}

void TfrmBlob::CreateComponents()
{
    setObjectName(QStringLiteral("frmBlob"));
    setWindowTitle(QStringLiteral("Blob Field"));
    // A fixed dialog with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QScreen *screen = QGuiApplication::primaryScreen();
    // Falls back to 96 PPI when there is no primary screen, so px still has a value to scale by.
    const int ppi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    // Every designed coordinate and size goes through px, so the layout scales with the screen's
    // logical PPI.
    auto px = [ppi](int value) { return ScaledToPpi(value, ppi); };
    auto place = [&px](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    setFixedSize(px(310), px(214));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    SetTextColour(this, LightYellow);

    // The labels and the OK and Cancel buttons are children of GroupBox1, so their positions are
    // relative to it. For example, btOk at (132, 64) lies inside a box placed at (5, 5) on the
    // form.
    GroupBox1 = Named(new QGroupBox(
        QStringLiteral("Importing / Exporting Data to/from Blob Field: "), this), "GroupBox1");
    place(GroupBox1, 5, 5, 300, 97);
    // The caption is drawn in the system's colour, as the themed original draws it.
    SetTextColour(GroupBox1, Qt::black);

    lblFileName = Named(new QLabel(QStringLiteral("Filename:"), GroupBox1), "lblFileName");
    place(lblFileName, 10, 22, 48, 16);
    lblFileImported = Named(new QLabel(GroupBox1), "lblFileImported");
    QFont bold = font();
    bold.setBold(true);
    lblFileImported->setFont(bold);
    place(lblFileImported, 60, 22, 190, 16);
    btnCopyFileName = Named(new QToolButton(GroupBox1), "btnCopyFileName");
    btnCopyFileName->setText(QStringLiteral("copy"));
    btnCopyFileName->setToolTip(QStringLiteral("Copy File Name to ClipBoard"));
    QFont arial(QStringLiteral("Arial"), 8);
    arial.setBold(true);
    btnCopyFileName->setFont(arial);
    place(btnCopyFileName, 254, 19, 38, 20);
    // The copy button starts hidden.
    btnCopyFileName->hide();
    lSize = Named(new QLabel(GroupBox1), "lSize");
    place(lSize, 10, 44, 160, 16);
    // These labels would otherwise inherit the form's light yellow text through the group box.
    for (QLabel *label : {lblFileName, lblFileImported, lSize})
        SetTextColour(label, Qt::black);

    btOk = Named(new QPushButton(QStringLiteral("OK"), GroupBox1), "btOk");
    btOk->setDefault(true);
    place(btOk, 132, 64, 75, 25);
    btCancel = Named(new QPushButton(QStringLiteral("Cancel"), GroupBox1), "btCancel");
    place(btCancel, 215, 64, 75, 25);

    btLoad = Named(new QPushButton(QStringLiteral("Import"), this), "btLoad");
    place(btLoad, 5, 108, 97, 25);
    btSave = Named(new QPushButton(QStringLiteral("Export"), this), "btSave");
    place(btSave, 107, 108, 96, 25);
    btClear = Named(new QPushButton(QStringLiteral("Clear"), this), "btClear");
    place(btClear, 208, 108, 97, 25);

    Memo1 = Named(new TMemo(this), "Memo1");
    QFont verdana(QStringLiteral("Verdana"), 8);
    verdana.setBold(true);
    Memo1->setFont(verdana);
    QPalette memoColours = Memo1->palette();
    memoColours.setColor(QPalette::Base, MoneyGreen);
    memoColours.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(memoColours);
    Memo1->SetText(QStringLiteral("As the BLOB data fields do NOT store \r\n"
                                  "information on contained file names nor \r\n"
                                  "file types, it is highly recommended storing \r\n"
                                  "the file name in an adjacent string field."));
    place(Memo1, 5, 139, 300, 70);

    // One "description|pattern" filter serves both dialogs. Opening requires an existing file, and
    // saving asks before overwriting one.
    const QString anyFile = QStringLiteral("All files (*.*)|*.*");
    odBlob.filter = anyFile;
    odBlob.fileMustExist = true;
    sdBlob.filter = anyFile;
    sdBlob.overwritePrompt = true;
}

int TfrmBlob::ShowModal()
{
    // Centred on the screen, as designed.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // Builds a rectangle of the dialog's size and centres it on the screen's available area.
        // For example, a 310×214 dialog on a 1920×1040 area gets a top-left corner of (805, 413).
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The move is done before exec, so each showing starts centred; exec returns the result given
    // to done.
    return exec();
}
