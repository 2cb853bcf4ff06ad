#pragma once

#include <QString>

#include <vector>

// The contents of the per-user store's file (layout described in Registry.h),
// parsed into keys and typed values, and written back the same way.

struct RegistryValue
{
    enum class Kind { Integer, String, Other };

    QString name; // "" for the key's default value, written "@"
    Kind kind = Kind::String;
    quint32 integer = 0; // Integer
    QString text;        // String: the text; Other: the data as it stood after "="
};

struct RegistryKey
{
    QString path; // full path, root included, e.g. "HKEY_CURRENT_USER\Software"
    std::vector<RegistryValue> values;

    const RegistryValue *Find(const QString &name) const;
    // Replaces the value of that name (keeping the name's first spelling) or adds it.
    void Set(const RegistryValue &value);
};

class RegistryStore
{
public:
    // Never fails: whatever is not a section or a value line is skipped.
    static RegistryStore Parse(const QString &text);
    QString Serialize() const;

    const RegistryKey *FindKey(const QString &path) const;
    RegistryKey &FindOrAddKey(const QString &path);

    std::vector<RegistryKey> keys;
};
