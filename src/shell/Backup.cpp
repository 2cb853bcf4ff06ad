// Database > Backup Database: VACUUM, close, copy, pack into a ZIP, reopen.
#include "forms/TfrmCorvanemain.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/zip/ZipFile.h"
#include "shell/BackupRules.h"
#include "workbench/Transactions.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Creates the one folder; the empty text on success, else the system's message.
QString CreateFolder(const QString &folder)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
        return QString();
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes the copy; a failure is reported, never taken for a saved backup.
bool CopyOrReport(const TLiteConnection &connection, const QString &copyPath)
{
    try {
        CopyDatabaseKeepingTime(connection, copyPath);
        return true;
    } catch (const Exception &e) {
        SetScreenCursor(TCursor::crDefault);
        Dialogs().MessageDlg(QStringLiteral("Could not copy the database to:") + LineBreak + u'[' +
                                 copyPath + u']' + LineBreak + e.Message(),
                             TMsgDlgType::mtError, mbOK);
        return false;
    }
}

// Packs the copy into the archive and deletes it; a failure shows its message alone.
bool PackOrReport(const QString &folder, const BackupNames &names)
{
    const QString copyPath = folder + u'/' + names.copyName;
    SetScreenCursor(TCursor::crSQLWait);
    try {
        TZipFile zip;
        zip.Open(folder + u'/' + names.archiveName, TZipMode::zmWrite);
        zip.Add(copyPath, QString(), TZipCompression::zcDeflate);
        zip.Close();
        QFile::remove(copyPath);
        return true;
    } catch (const Exception &e) {
        SetScreenCursor(TCursor::crDefault);
        Dialogs().MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

} // namespace

void TfrmCorvanemain::mnuDatabaseBackupClick()
{
    TransactionButtonsScope buttons(*this);
    PostGridEdit();
    const QString folder = ProgramInfo.BackupFolder;
    if (!QFileInfo(folder).isDir()) {
        const int answer = Dialogs().MessageDlg(
            QStringLiteral("Backup folder missing:") + LineBreak + folder + LineBreak
                + QStringLiteral("Create?"),
            TMsgDlgType::mtConfirmation, mbYes | mbCancel, mbYes);
        if (answer != mrYes)
            return;
        const QString failure = CreateFolder(folder);
        if (!failure.isEmpty()) {
            Dialogs().MessageDlg(QStringLiteral("Could not create the folder:") + LineBreak
                                     + u'[' + folder + u']' + LineBreak + failure,
                                 TMsgDlgType::mtError, mbOK);
            return;
        }
    }

    SetScreenCursor(TCursor::crSQLWait);
    const BackupNames names = BackupFileNames(LiteConnection1->Database(), BackupClockNow());
    const QString copyPath = folder + u'/' + names.copyName;

    try {
        if (LiteQuery1->Active())
            LiteQuery1->Close();
        LiteQuery1->SetSQLText(QStringLiteral("VACUUM;"));
        try {
            LiteQuery1->ExecSQL();
        } catch (const Exception &e) {
            SetScreenCursor(TCursor::crDefault);
            Dialogs().MessageDlg(QStringLiteral("SQL VACUUM error:") + LineBreak + e.Message(),
                                 TMsgDlgType::mtError, mbOK);
            return;
        }

        Dialogs().MessageDlg(QStringLiteral("Generated backup:") + LineBreak
                                 + QFileInfo(folder).absoluteFilePath() + u'/' + LineBreak
                                 + names.copyName,
                             TMsgDlgType::mtInformation, mbOK);

        if (LiteConnection1->Connected())
            LiteConnection1->Close();
        // Through the engine, not as a file: the main file alone can lack
        // commits that another connection's read keeps in the write-ahead log.
        if (CopyOrReport(*LiteConnection1, copyPath)) {
            // A failed archive leaves the database closed.
            if (!PackOrReport(folder, names))
                return;
            SetScreenCursor(TCursor::crDefault);
            Dialogs().ShowMessage(QStringLiteral("Backup has been saved in folder") + LineBreak +
                                  QStringLiteral("[ ") + folder + QStringLiteral(" ]") + LineBreak +
                                  QStringLiteral("as compressed file:") + LineBreak +
                                  names.archiveName);
        }
    } catch (const Exception &) {
        // Whatever else fails here ends the backup without a message; the
        // database reopens.
    }

    if (!LiteConnection1->Connected()) {
        try {
            LiteConnection1->Open();
        } catch (const Exception &) {
        }
    }
    SetScreenCursor(TCursor::crDefault);
}
