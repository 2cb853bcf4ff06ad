// Database > Backup Database: VACUUM, close, copy, pack into a ZIP, reopen.
#include "forms/TfrmCorvanemain.h"

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/zip/ZipFile.h"
#include "shell/BackupRules.h"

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

} // namespace

void TfrmCorvanemain::mnuDatabaseBackupClick()
{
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
    const QString database = LiteConnection1->Database();
    const BackupNames names = BackupFileNames(database, BackupClockNow());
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

        if (LiteConnection1->Connected()) {
            // In WAL mode the VACUUM sits in the log: move it into the main
            // file, also when another connection keeps the log alive after our
            // close. A refused checkpoint leaves the close to do it.
            try {
                LiteConnection1->ExecSQL(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
            } catch (const Exception &) {
            }
            LiteConnection1->Close();
        }
        CopyFileKeepingTime(database, copyPath);

        SetScreenCursor(TCursor::crSQLWait);
        try {
            TZipFile zip;
            zip.Open(folder + u'/' + names.archiveName, TZipMode::zmWrite);
            zip.Add(copyPath, QString(), TZipCompression::zcDeflate);
            zip.Close();
            QFile::remove(copyPath);
        } catch (const Exception &e) {
            SetScreenCursor(TCursor::crDefault);
            Dialogs().MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
            return;
        }

        SetScreenCursor(TCursor::crDefault);
        Dialogs().ShowMessage(QStringLiteral("Backup has been saved in folder") + LineBreak
                              + QStringLiteral("[ ") + folder + QStringLiteral(" ]") + LineBreak
                              + QStringLiteral("as compressed file:") + LineBreak
                              + names.archiveName);
    } catch (const Exception &) {
        // A failed copy ends the backup without a message; the database reopens.
    }

    if (!LiteConnection1->Connected()) {
        try {
            LiteConnection1->Open();
        } catch (const Exception &) {
        }
    }
    SetScreenCursor(TCursor::crDefault);
}
