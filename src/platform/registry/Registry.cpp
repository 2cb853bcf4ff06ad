/*
 * Gives a registry-style interface over one settings file: opening a key reloads the file into
 * m_store and records the key's full path under HKEY_CURRENT_USER. Reads look values up in that
 * snapshot, so they do not see writes made through other objects after it was taken. Each write
 * loads the file again, sets one value, stores the whole file and replaces the snapshot only once
 * that store succeeded. A file that exists but cannot be read blocks every write and every key
 * creation.
 */
#include "platform/registry/Registry.h"

#include "platform/core/XdgFolders.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString Root = QStringLiteral("HKEY_CURRENT_USER");

// Strips backslashes at both ends: "\Software\X\" becomes "Software\X"; inner backslashes stay.
QString Trimmed(QString path)
{
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

} // namespace

TRegistry::TRegistry() : m_storePath(StorePath()) {}

QString TRegistry::StorePath()
{
    const QString path = qEnvironmentVariable("CORVANE_REGISTRY_PATH");
    if (!path.isEmpty())
        return path;
    return XdgConfigHome() + QStringLiteral("/Kelvarro/registry.reg");
}

// False when the file exists but cannot be read: then nothing may write it,
// or the other keys in it would be lost.
bool TRegistry::Load(RegistryStore &store) const
{
    store = RegistryStore();
    if (!QFileInfo::exists(m_storePath))
        return true;
    try {
        store = RegistryStore::Parse(ReadTextFile(m_storePath));
        return true;
    } catch (const EFileError &) {
        return false;
    }
}

void TRegistry::Store(const RegistryStore &store) const
{
    QDir().mkpath(QFileInfo(m_storePath).path());
    WriteFileAtomically(m_storePath, store.Serialize().toUtf8());
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    const QString relative = Trimmed(key);
    // The path is built from m_key before CloseKey clears it: with "HKEY_CURRENT_USER\Software"
    // open, "Kelvarro" gives "HKEY_CURRENT_USER\Software\Kelvarro", and "\Kelvarro" starts from
    // the root.
    const QString path = key.startsWith(u'\\') || m_key.isEmpty() ? Root + u'\\' + relative
                                                                  : m_key + u'\\' + relative;
    CloseKey();
    // CloseKey has run, so any false result below leaves no key open; an unreadable file leaves
    // the store empty and the key unfound.
    const bool readable = Load(m_store);
    if (!m_store.FindKey(path)) {
        if (!canCreate || !readable)
            return false;
        m_store.FindOrAddKey(path);
        try {
            Store(m_store);
        } catch (const EFileError &) {
            return false;
        }
    }
    m_key = path;
    m_readOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    if (!OpenKey(key, false))
        return false;
    m_readOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    m_key.clear();
    m_readOnly = false;
}

QString TRegistry::CurrentPath() const
{
    // m_key always begins with the root and a backslash, which this drops.
    return m_key.isEmpty() ? QString() : m_key.mid(Root.size() + 1);
}

const RegistryValue *TRegistry::Find(const QString &name) const
{
    const RegistryKey *key = m_key.isEmpty() ? nullptr : m_store.FindKey(m_key);
    return key ? key->Find(name) : nullptr;
}

bool TRegistry::ValueExists(const QString &name) const
{
    return Find(name) != nullptr;
}

int TRegistry::ReadInteger(const QString &name) const
{
    const RegistryValue *value = Find(name);
    if (!value)
        throw ERegistryException(QStringLiteral("Value \"%1\" does not exist").arg(name));
    if (value->kind != RegistryValue::Kind::Integer)
        throw ERegistryException(QStringLiteral("Value \"%1\" is not an integer").arg(name));
    // The stored 32 bits are read back as signed, so dword:ffffffff gives -1.
    return static_cast<int>(value->integer);
}

QString TRegistry::ReadString(const QString &name) const
{
    const RegistryValue *value = Find(name);
    if (!value)
        return QString();
    if (value->kind != RegistryValue::Kind::String)
        throw ERegistryException(QStringLiteral("Value \"%1\" is not a text").arg(name));
    return value->text;
}

void TRegistry::WriteInteger(const QString &name, int value)
{
    RegistryValue entry;
    entry.name = name;
    entry.kind = RegistryValue::Kind::Integer;
    entry.integer = static_cast<quint32>(value);
    Write(entry);
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    RegistryValue entry;
    entry.name = name;
    entry.kind = RegistryValue::Kind::String;
    entry.text = value;
    Write(entry);
}

void TRegistry::Write(const RegistryValue &value)
{
    const QString failed = QStringLiteral("Failed to write value \"%1\". ").arg(value.name);
    if (m_key.isEmpty() || m_readOnly)
        throw ERegistryException(failed + QStringLiteral("No key is open for writing."));
    RegistryStore store;
    if (!Load(store))
        throw ERegistryException(failed + QStringLiteral("Cannot read \"%1\".").arg(m_storePath));
    // Working on the store just read keeps writes made by other objects since this one's snapshot,
    // and recreates the key if it has gone.
    store.FindOrAddKey(m_key).Set(value);
    try {
        Store(store);
    } catch (const EFileError &error) {
        throw ERegistryException(failed + error.Message());
    }
    m_store = std::move(store);
}
