/*
 * Decides where the program keeps its files. UserStorageFor checks whether the program file's
 * folder can be written. ChooseUserStorage then returns nothing if it can, or the two per-user XDG
 * folders if it cannot.
 */
#include "shell/ProgramStorage.h"

#include "platform/core/XdgFolders.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString UserSubfolder = QStringLiteral("/Kelvarro/SQLite-Corvanedb/");

} // namespace

std::optional<UserStorageFolders>
ChooseUserStorage(bool programFolderWritable, const QString &configHome, const QString &dataHome)
{
    if (programFolderWritable)
        return std::nullopt;
    return UserStorageFolders{configHome + UserSubfolder, dataHome + UserSubfolder};
}

bool IsWritableFolder(const QString &folder)
{
    // isDir is tested first, so a missing folder or a plain file counts as not writable.
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

std::optional<UserStorageFolders> UserStorageFor(const QString &programFilePath)
{
    const bool writable = IsWritableFolder(QFileInfo(programFilePath).path());
    return ChooseUserStorage(writable, XdgConfigHome(), XdgDataHome());
}
