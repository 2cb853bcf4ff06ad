/*
 * Shows the program's message boxes, text prompt and file dialogs with Qt widgets, each modal over
 * the active window and captioned with the application name. Message boxes take their icon from
 * the dialog type, and one table maps each button flag to a Qt standard button and a modal result;
 * that table is used to add the buttons, pick the default and translate the answer. Open and save
 * dialogs share RunFileDialog, which sets the dialog up through ConfigureFileDialog and returns
 * the first selected file or an empty string. Dialogs returns this service unless SetDialogs has
 * installed another.
 */
#include "platform/ui/QtDialogService.h"

#include "platform/ui/FileFilter.h"
#include "platform/ui/FileIconsByName.h"
#include "platform/ui/Fitting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

struct ButtonMap
{
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
    TModalResult result;
};

// MessageDlg walks this table three times: to add buttons, to pick the default, and to turn the
// box's answer back into a modal result. A flag with no row here is never shown.
const ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

// mtCustom, and any value the switch does not list, gets no icon.
QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

QString Title() { return QApplication::applicationName(); }

// A box sizes itself to its text; a short text would leave the title cut.
void FitTitle(QMessageBox &box)
{
    // The spacer spans every column of a new last row, so the box cannot lay out narrower than its
    // title needs. A box whose layout is not a grid is left as it is.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

QString RunFileDialog(const FileDialogOptions &o, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), o.title);
    ConfigureFileDialog(dialog, o, mode);
    // A cancelled dialog and an accepted one with no selection both return an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

void ConfigureFileDialog(QFileDialog &dialog, const FileDialogOptions &o,
                         QFileDialog::AcceptMode mode)
{
    dialog.setAcceptMode(mode);
    // Never reads the files it lists (see FileIconsByName), which a desktop's
    // own dialog may do to tell their types.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // A single static provider, so it outlives every dialog that points at it.
    static FileIconsByName icons;
    dialog.setIconProvider(&icons);
    // Only an open dialog that asks for an existing file insists on one; a save dialog accepts any
    // name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen && o.fileMustExist ? QFileDialog::ExistingFile
                                                                          : QFileDialog::AnyFile);
    dialog.setDirectory(o.initialDir.isEmpty() ? QDir::currentPath() : o.initialDir);
    // A save dialog puts the suffix of the chosen entry's first pattern on the
    // typed name, so its patterns stay as written there.
    const QStringList filters = QtNameFilters(o.filter, mode == QFileDialog::AcceptOpen);
    if (!filters.isEmpty()) {
        // The descriptions already name their patterns: show them as written.
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilters(filters);
        // filterIndex counts from 1. For example, 2 with three filters selects filters[1]; 0 or an
        // index out of range leaves the dialog's own choice.
        if (o.filterIndex >= 1 && o.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[o.filterIndex - 1]);
    }
    if (!o.defaultExt.isEmpty())
        dialog.setDefaultSuffix(o.defaultExt);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !o.overwritePrompt);
}

int QtDialogService::MessageDlg(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                                TMsgDlgBtn defaultButton, int autoCloseMs)
{
    // Created with no buttons, so only the flagged ones are added below.
    QMessageBox box(IconOf(type), Title(), msg, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    FitTitle(box);
    for (const ButtonMap &b : kButtons)
        if (buttons.testFlag(b.button))
            box.addButton(b.standard);
    // mbNone matches no row, which leaves the choice of default to Qt.
    for (const ButtonMap &b : kButtons)
        if (b.button == defaultButton)
            box.setDefaultButton(b.standard);
    // Escape then acts as the Cancel button.
    if (buttons.testFlag(mbCancel))
        box.setEscapeButton(QMessageBox::Cancel);

    // The self-closing notice closes this box only, and its timer dies with the
    // box, so no later box can be closed by it.
    QTimer timer;
    if (autoCloseMs > 0) {
        timer.setSingleShot(true);
        // done(Ok) ends exec with the Ok code. The table below maps that code to mrOk even when no
        // OK button was shown.
        QObject::connect(&timer, &QTimer::timeout, &box, [&box] { box.done(QMessageBox::Ok); });
        timer.start(autoCloseMs);
    }
    const int answer = box.exec();
    timer.stop();

    // exec returns the clicked standard button. For example, No gives QMessageBox::No, which is
    // found in the No row and returned as mrNo. If the box was closed without a button and Cancel
    // was not offered, a self-closing box counts as mrOk and any other box as mrNone.
    for (const ButtonMap &b : kButtons)
        if (answer == b.standard)
            return b.result;
    // Closed without a button (Escape or the title bar): Cancel where offered.
    return buttons.testFlag(mbCancel) ? mrCancel : (autoCloseMs > 0 ? mrOk : mrNone);
}

void QtDialogService::ShowMessage(const QString &msg)
{
    QMessageBox box(QMessageBox::NoIcon, Title(), msg, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    FitTitle(box);
    box.exec();
}

void QtDialogService::ShowException(const QString &msg)
{
    QMessageBox box(QMessageBox::Critical, Title(), msg, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    FitTitle(box);
    box.exec();
}

bool QtDialogService::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    // The prompt starts with the current value. value changes only when the user confirms; Cancel
    // leaves it untouched and returns false.
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

QString QtDialogService::OpenFileName(const FileDialogOptions &options)
{
    return RunFileDialog(options, QFileDialog::AcceptOpen);
}

QString QtDialogService::SaveFileName(const FileDialogOptions &options)
{
    return RunFileDialog(options, QFileDialog::AcceptSave);
}

void QtDialogService::Beep() { QApplication::beep(); }

namespace {
DialogService *g_installed = nullptr;
}

// An installed service wins; otherwise a static QtDialogService is used, created on first call.
DialogService &Dialogs()
{
    static QtDialogService qtService;
    return g_installed ? *g_installed : qtService;
}

// Passing nullptr goes back to the Qt service. The pointer is only stored, never deleted, so the
// installed service must outlive its use.
void SetDialogs(DialogService *service) { g_installed = service; }
