#pragma once

#include <QString>
#include <QStringList>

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
    // Lines of the file just above this value that give no value (comments,
    // blank lines, lines we cannot read), written back in their place.
    QStringList linesBefore;
};

struct RegistryKey
{
    QString path; // full path, root included, e.g. "HKEY_CURRENT_USER\Software"
    std::vector<RegistryValue> values;
    QStringList linesAfter; // lines after its last value that give no value

    const RegistryValue *Find(const QString &name) const;
    // Replaces the value of that name (keeping the name's first spelling and
    // the lines above it) or adds it after the last value.
    void Set(const RegistryValue &value);
};

class RegistryStore
{
public:
    // Never fails: a line that is neither a section nor a new value's line is
    // no value, and is kept where it stood so that a rewrite keeps it too.
    static RegistryStore Parse(const QString &text);
    QString Serialize() const;

    const RegistryKey *FindKey(const QString &path) const;
    RegistryKey &FindOrAddKey(const QString &path);

    QStringList linesBefore; // lines before the first section, e.g. an export's header
    std::vector<RegistryKey> keys;
};
