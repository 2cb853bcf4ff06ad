#pragma once

#include <QString>

#include <optional>

// The per-user folders that take the program folder's place for the files the
// program keeps when the program folder cannot be written (an installed copy
// under /usr or /usr/local). Both with a trailing "/".
struct UserStorageFolders
{
    QString configFolder; // the INI file
    QString dataFolder;   // SQLtabs/, SQL/ and Backup/
};

// Nothing when the program folder can be written: everything stays beside the
// program. Otherwise <configHome>/Kelvarro/SQLite-Corvanedb/ and
// <dataHome>/Kelvarro/SQLite-Corvanedb/.
std::optional<UserStorageFolders>
ChooseUserStorage(bool programFolderWritable, const QString &configHome, const QString &dataHome);

// Whether this process may create files in the folder. access(W_OK) is no
// mere permission test: it also fails for root on a read-only mount.
bool IsWritableFolder(const QString &folder);

// The choice for the program file, from the probe and the XDG variables.
std::optional<UserStorageFolders> UserStorageFor(const QString &programFilePath);
