#include "platform/ui/QtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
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

const ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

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

// "Desc|*.a;*.b|Desc2|*.c" → Qt's "Desc (*.a *.b);;Desc2 (*.c)"; the chosen
// entry is returned through `selected`.
QString QtFilter(const QString &filter, int index, QString *selected)
{
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    if (selected && index >= 1 && index <= entries.size())
        *selected = entries[index - 1];
    return entries.join(QStringLiteral(";;"));
}

QString RunFileDialog(const FileDialogOptions &o, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), o.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen && o.fileMustExist ? QFileDialog::ExistingFile
                                                                          : QFileDialog::AnyFile);
    dialog.setDirectory(o.initialDir.isEmpty() ? QDir::currentPath() : o.initialDir);
    QString selected;
    if (!o.filter.isEmpty()) {
        dialog.setNameFilter(QtFilter(o.filter, o.filterIndex, &selected));
        if (!selected.isEmpty())
            dialog.selectNameFilter(selected);
    }
    if (!o.defaultExt.isEmpty())
        dialog.setDefaultSuffix(o.defaultExt);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !o.overwritePrompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

int QtDialogService::MessageDlg(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                                TMsgDlgBtn defaultButton, int autoCloseMs)
{
    QMessageBox box(IconOf(type), Title(), msg, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    for (const ButtonMap &b : kButtons)
        if (buttons.testFlag(b.button))
            box.addButton(b.standard);
    for (const ButtonMap &b : kButtons)
        if (b.button == defaultButton)
            box.setDefaultButton(b.standard);
    if (buttons.testFlag(mbCancel))
        box.setEscapeButton(QMessageBox::Cancel);

    // The self-closing notice closes this box only, and its timer dies with the
    // box, so no later box can be closed by it.
    QTimer timer;
    if (autoCloseMs > 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &box, [&box] { box.done(QMessageBox::Ok); });
        timer.start(autoCloseMs);
    }
    const int answer = box.exec();
    timer.stop();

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
    box.exec();
}

void QtDialogService::ShowException(const QString &msg)
{
    QMessageBox box(QMessageBox::Critical, Title(), msg, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDialogService::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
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

DialogService &Dialogs()
{
    static QtDialogService qtService;
    return g_installed ? *g_installed : qtService;
}

void SetDialogs(DialogService *service) { g_installed = service; }
