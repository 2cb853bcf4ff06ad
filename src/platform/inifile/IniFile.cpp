/*
 * Reads and writes a profile file by loading it whole into a list of lines, each keeping its own
 * line end, and searching that list afresh on every call, with nothing kept between calls. Reads
 * go through LoadForReading, which turns a file error into an empty document. Writes go through
 * LoadForWriting, which lets the read error of an existing file propagate so that the file is
 * never replaced. Section and key lookups scan the lines in order with case-insensitive names, so
 * the first match wins. A write edits the list, joins it back with the original line ends and
 * saves the whole text in the file's encoding, or in UTF-16 LE when that encoding cannot hold it.
 */
#include "platform/inifile/IniFile.h"

#include "platform/core/Exception.h"
#include "platform/text/TextFile.h"
#include "platform/text/TextOps.h"

#include <QFileInfo>

#include <vector>

namespace {

// Joining text and end of every line in order gives the file's text back unchanged.
struct Line
{
    QString text;
    QString end; // the line's own line end; empty for a last line without one
};

// lineEnd is the end given to lines a write adds: the first line end found in the file, or CR LF
// when the file has none.
struct IniDocument
{
    TextEncoding encoding = TextEncoding::Utf8;
    QString lineEnd = QStringLiteral("\r\n");
    std::vector<Line> lines;
};

IniDocument Parse(const QString &text, TextEncoding encoding)
{
    IniDocument doc;
    doc.encoding = encoding;
    bool lineEndKnown = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // CR LF counts as one end of two characters, a lone CR or LF as one; "a\r\nb\nc" gives
        // {"a","\r\n"}, {"b","\n"}, {"c",""} with lineEnd "\r\n".
        const qsizetype endLength =
            c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        Line line{text.mid(start, i - start), text.mid(i, endLength)};
        if (!lineEndKnown) {
            doc.lineEnd = line.end;
            lineEndKnown = true;
        }
        doc.lines.push_back(line);
        // Skips the LF of a CR LF, so it is not taken as a second, empty line.
        i += endLength - 1;
        start = i + 1;
    }
    // Text after the last line end becomes a line with no end; a text that ends with a line end
    // adds no empty last line.
    if (start < text.size())
        doc.lines.push_back(Line{text.mid(start), QString()});
    return doc;
}

// Reads never fail: a file that is missing or cannot be read has no entries.
IniDocument LoadForReading(const QString &fileName)
{
    try {
        TextEncoding encoding;
        const QString text = ReadTextFile(fileName, &encoding);
        return Parse(text, encoding);
    } catch (const EFileError &) {
        return IniDocument();
    }
}

// A file that exists but cannot be read must not be replaced by our few lines.
IniDocument LoadForWriting(const QString &fileName)
{
    // A missing file starts empty, with UTF-8 and CR LF; for an existing file an EFileError from
    // the read leaves WriteString before anything is written.
    if (!QFileInfo::exists(fileName))
        return IniDocument();
    TextEncoding encoding;
    const QString text = ReadTextFile(fileName, &encoding);
    return Parse(text, encoding);
}

// Any trimmed line starting with "[" is a section, closed or not; the name is the text up to the
// first "]", or the rest of the line, so "[ Main ] x" is named "Main".
bool IsSection(const QString &text, QString *name = nullptr)
{
    const QString trimmed = TrimControl(text);
    if (!trimmed.startsWith(u'['))
        return false;
    if (name) {
        const qsizetype close = trimmed.indexOf(u']');
        *name = TrimControl(trimmed.mid(1, close < 0 ? -1 : close - 1));
    }
    return true;
}

bool IsComment(const QString &text)
{
    return TrimControl(text).startsWith(u';');
}

bool IsBlankOrComment(const QString &text)
{
    return IsBlank(text) || IsComment(text);
}

bool IsEntry(const QString &text, QString *key, QString *value)
{
    if (IsComment(text) || IsSection(text))
        return false;
    // The split is at the first "=", so "a=b=c" gives key "a" and value "b=c"; comment and section
    // lines never count even when they hold "=".
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return false;
    *key = TrimControl(text.left(equals));
    *value = TrimControl(text.mid(equals + 1));
    return true;
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the line "[section]", or -1.
qsizetype FindSection(const IniDocument &doc, const QString &section)
{
    QString name;
    for (qsizetype i = 0; i < qsizetype(doc.lines.size()); ++i) {
        if (IsSection(doc.lines[i].text, &name) && SameName(name, section))
            return i;
    }
    return -1;
}

// Index of the line after the section's last line.
qsizetype SectionEnd(const IniDocument &doc, qsizetype sectionLine)
{
    // The section runs to the next section line or the end of the file, so trailing blanks and
    // comments belong to it.
    qsizetype i = sectionLine + 1;
    while (i < qsizetype(doc.lines.size()) && !IsSection(doc.lines[i].text))
        ++i;
    return i;
}

// value is overwritten by every entry scanned, so after a miss it holds some other entry's value;
// callers use it only after a hit.
qsizetype FindKey(const IniDocument &doc, qsizetype section, const QString &key, QString *value)
{
    QString name;
    const qsizetype end = SectionEnd(doc, section);
    for (qsizetype i = section + 1; i < end; ++i) {
        if (IsEntry(doc.lines[i].text, &name, value) && SameName(name, key))
            return i;
    }
    return -1;
}

// Quotes go only when both ends hold the same quote and there are at least two characters: "'x'"
// gives x, while "\"x'" and a lone quote stay as they are.
QString Unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

void InsertLine(IniDocument &doc, qsizetype at, const QString &text)
{
    // A last line without an end first gets the document's line end, or the new line would be
    // joined to it.
    if (at > 0 && doc.lines[at - 1].end.isEmpty())
        doc.lines[at - 1].end = doc.lineEnd;
    doc.lines.insert(doc.lines.begin() + at, Line{text, doc.lineEnd});
}

} // namespace

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString TIniFile::ReadString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const IniDocument doc = LoadForReading(m_fileName);
    const qsizetype sectionLine = FindSection(doc, section);
    QString value;
    if (sectionLine < 0 || FindKey(doc, sectionLine, key, &value) < 0)
        return defaultValue;
    // The length limit applies after the quotes are removed.
    return Unquoted(value).left(MaxValueLength);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    // A marker no file can hold tells an absent key from a present one.
    const QString absent(QChar(0));
    const QString text = ReadString(section, key, absent);
    if (text == absent)
        return defaultValue;
    // A present key with an empty or non-numeric value gives the default too.
    return ParseProfileInteger(text).value_or(defaultValue);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default goes in as 1 or 0, so a missing key or a non-number yields defaultValue itself.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(0)))
        return false;
    IniDocument doc = LoadForWriting(m_fileName);
    const QString entry = key + u'=' + value;
    const qsizetype sectionLine = FindSection(doc, section);
    QString ignored;
    if (sectionLine < 0) {
        InsertLine(doc, qsizetype(doc.lines.size()), u'[' + section + u']');
        InsertLine(doc, qsizetype(doc.lines.size()), entry);
    } else if (const qsizetype keyLine = FindKey(doc, sectionLine, key, &ignored); keyLine >= 0) {
        // The matched line is replaced whole, so the caller's spelling of the key replaces the
        // file's and the line's spacing is lost.
        doc.lines[keyLine].text = entry;
    } else {
        // After the section's last entry, so blank lines and closing comments
        // stay where they were.
        qsizetype at = SectionEnd(doc, sectionLine);
        // For [S], a=1, a blank line, ";end", [T], SectionEnd is 4 and this steps back to 2, just
        // after a=1; the lower bound keeps the entry under the header when the section holds only
        // blanks and comments.
        while (at > sectionLine + 1 && IsBlankOrComment(doc.lines[at - 1].text))
            --at;
        InsertLine(doc, at, entry);
    }
    QString text;
    for (const Line &line : doc.lines)
        text += line.text + line.end;
    // A code page that lacks a character would store "?" in its place, and the
    // value would read back as another one.
    if (!CanEncode(text, doc.encoding))
        doc.encoding = TextEncoding::Utf16LE;
    // An EFileError here propagates before true is returned.
    WriteFileAtomically(m_fileName, EncodeText(text, doc.encoding));
    return true;
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// No blanks are skipped, and a sign alone, "0x" alone or "$" alone leaves no digits and is no
// number.
std::optional<int> ParseProfileInteger(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (text.mid(i, 2).compare(u"0x", Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == u'$') {
        base = 16;
        i += 1;
    }
    const QString digits = text.mid(i);
    if (digits.isEmpty() || (base == 16 && digits.size() > 8))
        return std::nullopt;
    qint64 magnitude = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        // digit starts at base, so any character that is no digit fails below, as do a to f in
        // decimal.
        int digit = base;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Stopping past 32 bits keeps a long decimal from overflowing qint64 in the loop.
        if (magnitude > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    // Hexadecimal takes the bits as signed before the sign is applied: "0xFFFFFFFF" gives -1 and
    // "-0xFFFFFFFF" gives 1; in decimal "-2147483648" is the one value past 0x7FFFFFFF that is
    // allowed.
    if (base == 16)
        magnitude = qint32(quint32(magnitude));
    else if (magnitude > (negative ? 0x80000000LL : 0x7FFFFFFFLL))
        return std::nullopt;
    return int(negative ? -magnitude : magnitude);
}
