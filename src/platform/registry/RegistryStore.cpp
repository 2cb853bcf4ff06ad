/*
 * Parses the ".reg" text into keys of typed values and writes them back, keeping every line it
 * could not read beside the value or key it followed so that a round trip leaves those lines in
 * place. Parse walks the lines once: a bracketed line opens or reuses a key, a value line goes
 * through ParseValueLine, and anything else gathers in pending until the next value takes it as
 * linesBefore or the next key or the end gives it to the current key's linesAfter. Serialize
 * writes the same order back, escaping names and texts so that ReadQuoted reads them unchanged.
 * Paths and names compare without letter case.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/core/Exception.h"
#include "platform/text/TextOps.h"

#include <QStringList>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Escape(const QString &text)
{
    QString result;
    result.reserve(text.size() + 2);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            result.append(u"\\\\");
            break;
        case u'"':
            result.append(u"\\\"");
            break;
        case u'\r':
            result.append(u"\\r");
            break;
        case u'\n':
            result.append(u"\\n");
            break;
        case 0:
            result.append(u"\\0");
            break;
        default:
            result.append(c);
        }
    }
    return result;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing
// quote. False when the quote is never closed.
bool ReadQuoted(const QString &line, qsizetype &pos, QString &out)
{
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c == u'\\' && pos + 1 < line.size()) {
            c = line[++pos];
            if (c == u'r')
                c = u'\r';
            else if (c == u'n')
                c = u'\n';
            else if (c == u'0')
                c = QChar(0);
        }
        out.append(c);
    }
    return false;
}

bool ParseDword(const QString &data, quint32 &value)
{
    // "dword:" in any case, then one to eight hexadecimal digits; a sign is refused even where
    // toUInt takes it.
    if (!data.startsWith(u"dword:", Qt::CaseInsensitive))
        return false;
    const QString digits = data.mid(6);
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    bool ok = false;
    value = digits.toUInt(&ok, 16);
    return ok && !digits.startsWith(u'+') && !digits.startsWith(u'-');
}

bool ParseValueLine(const QString &line, RegistryValue &value)
{
    qsizetype pos = 0;
    // "@" names the key's unnamed value, kept with an empty name.
    if (line.startsWith(u'@')) {
        value.name.clear();
        pos = 1;
    } else if (line.startsWith(u'"')) {
        if (!ReadQuoted(line, pos, value.name))
            return false;
    } else {
        return false;
    }
    // The "=" must follow the name directly, with no blanks between.
    if (pos >= line.size() || line[pos] != u'=')
        return false;
    const QString data = line.mid(pos + 1);
    if (data.startsWith(u'"')) {
        qsizetype at = 0;
        value.kind = RegistryValue::Kind::String;
        // Text after the closing quote is not read.
        return ReadQuoted(data, at, value.text);
    }
    if (ParseDword(data, value.integer)) {
        value.kind = RegistryValue::Kind::Integer;
        return true;
    }
    // Other kinds keep their data raw; an empty value after "=" makes the line no value, so it
    // stays among the pending lines.
    value.kind = RegistryValue::Kind::Other;
    value.text = data;
    return !data.isEmpty();
}

} // namespace

const RegistryValue *RegistryKey::Find(const QString &name) const
{
    for (const RegistryValue &value : values) {
        if (SameName(value.name, name))
            return &value;
    }
    return nullptr;
}

// A matched value takes the new kind and data but keeps its stored name's case and the lines above
// it.
void RegistryKey::Set(const RegistryValue &value)
{
    for (RegistryValue &existing : values) {
        if (SameName(existing.name, value.name)) {
            const QString name = existing.name;
            const QStringList linesBefore = existing.linesBefore;
            existing = value;
            existing.name = name;
            existing.linesBefore = linesBefore;
            return;
        }
    }
    values.push_back(value);
}

RegistryStore RegistryStore::Parse(const QString &text)
{
    RegistryStore store;
    QStringList lines = NormalizeLineBreaks(text).split(LineBreak);
    // The last line's end leaves an empty piece that is no line of the file.
    if (lines.last().isEmpty())
        lines.removeLast();
    RegistryKey *key = nullptr; // valid until the next key is added
    QStringList pending;        // lines that gave no value since the last one
    // Gathered lines go to the current key's linesAfter, or before any key to the store's own
    // linesBefore.
    auto keepPending = [&] {
        (key ? key->linesAfter : store.linesBefore) += pending;
        pending.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = TrimControl(lines[i]);
        // A repeated header returns the existing key, so the values of both sections join one key.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            keepPending();
            key = &store.FindOrAddKey(line.mid(1, line.size() - 2));
            continue;
        }
        RegistryValue value;
        const qsizetype first = i;
        // Before the first key no line is read as a value.
        const bool parsed = key && ParseValueLine(line, value);
        // Binary and multi-text data continue on the next lines after a backslash.
        while (parsed && value.kind == RegistryValue::Kind::Other && value.text.endsWith(u'\\') &&
               i + 1 < lines.size())
            value.text += u'\n' + lines[++i];
        // Of two values with one name the first counts; the second stays a line.
        if (!parsed || key->Find(value.name)) {
            // Lines are kept as they stood in the file, untrimmed, continuation lines included.
            pending += lines.mid(first, i - first + 1);
            continue;
        }
        value.linesBefore = pending;
        pending.clear();
        key->values.push_back(value);
    }
    keepPending();
    return store;
}

QString RegistryStore::Serialize() const
{
    QString text;
    auto addLines = [&text](const QStringList &lines) {
        for (const QString &line : lines)
            text += line + u'\n';
    };
    addLines(linesBefore);
    for (size_t k = 0; k < keys.size(); ++k) {
        const RegistryKey &key = keys[k];
        // Keys stand apart by a blank line, unless the file already has one there.
        if (k > 0 && !text.endsWith(QStringLiteral("\n\n")))
            text += u'\n';
        text += u'[' + key.path + QStringLiteral("]\n");
        for (const RegistryValue &value : key.values) {
            addLines(value.linesBefore);
            text += value.name.isEmpty() ? QStringLiteral("@") : u'"' + Escape(value.name) + u'"';
            text += u'=';
            switch (value.kind) {
            case RegistryValue::Kind::Integer:
                // 100 is written as dword:00000064.
                text += QStringLiteral("dword:%1").arg(value.integer, 8, 16, QChar(u'0'));
                break;
            case RegistryValue::Kind::String:
                text += u'"' + Escape(value.text) + u'"';
                break;
            case RegistryValue::Kind::Other:
                // Continuation lines were joined with LF, so this writes them back as separate
                // lines.
                text += value.text;
                break;
            }
            text += u'\n';
        }
        addLines(key.linesAfter);
    }
    return text;
}

const RegistryKey *RegistryStore::FindKey(const QString &path) const
{
    for (const RegistryKey &key : keys) {
        if (SameName(key.path, path))
            return &key;
    }
    return nullptr;
}

RegistryKey &RegistryStore::FindOrAddKey(const QString &path)
{
    for (RegistryKey &key : keys) {
        if (SameName(key.path, path))
            return key;
    }
    // A new key goes last and is written at the end of the file.
    keys.push_back(RegistryKey{path, {}, {}});
    return keys.back();
}
