#pragma once

#include "platform/core/Exception.h"
#include "platform/registry/RegistryStore.h"

#include <QString>

// A failing read or write of a value in the per-user store.
class ERegistryException : public Exception
{
public:
    using Exception::Exception;
};

// The per-user settings store that stands in for the current user's registry
// hive. Values are typed: 32-bit integers and texts are kept apart, so that
// reading a value of the other type fails as the settings' read groups expect.
// Key paths and value names match regardless of letter case; both keep the case
// they were first written in.
//
// The store is one text file in the layout of a ".reg" export, UTF-8:
//
//     [HKEY_CURRENT_USER\Software\Kelvarro\SQCorvane\Mode]
//     "MainFormTop"=dword:00000064
//     "DBGridFont"="Tahoma"
//
// Texts escape backslash, quote, CR, LF and NUL with a backslash (\\ \" \r \n
// \0), so one value is always one line. Values of other kinds ("hex:..." and
// the like) are kept as they stand and read as a value of the wrong type. Lines
// that are neither a section nor a value (comments, an export's header, lines
// edited by hand) are not read, and stay in their place when the file is next
// written. The file lives at $XDG_CONFIG_HOME/Kelvarro/registry.reg
// (~/.config when unset); CORVANE_REGISTRY_PATH names another file instead.
//
// Every write stores the whole file at once, re-read just before, so writes of
// two objects on the same store do not undo each other and nothing waits for a
// later call to reach the disk.
class TRegistry
{
public:
    TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    // The store's file: CORVANE_REGISTRY_PATH, else the file under the config folder.
    static QString StorePath();

    // A path beginning with "\" starts at the root (HKEY_CURRENT_USER); another
    // path is relative to the open key, if any. With canCreate a missing key is
    // created and stored at once; false when that cannot be done.
    bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();
    QString CurrentPath() const; // without the root, e.g. "Software\Kelvarro"

    bool ValueExists(const QString &name) const;

    // Throws ERegistryException when the value is missing or not an integer.
    int ReadInteger(const QString &name) const;
    bool ReadBool(const QString &name) const { return ReadInteger(name) != 0; }
    // The empty text when the value is missing; throws when it has another type.
    QString ReadString(const QString &name) const;

    // Throw ERegistryException when no key is open or the store cannot be written.
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value) { WriteInteger(name, value ? 1 : 0); }
    void WriteString(const QString &name, const QString &value);

private:
    const RegistryValue *Find(const QString &name) const;
    void Write(const RegistryValue &value);
    bool Load(RegistryStore &store) const;
    void Store(const RegistryStore &store) const;

    QString m_storePath;
    RegistryStore m_store; // as read at OpenKey or at the last write
    QString m_key;         // empty when no key is open
    bool m_readOnly = false;
};
