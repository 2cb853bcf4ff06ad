#pragma once

#include <QString>

#include <optional>

// A profile (INI) file, read and written with the rules of the Windows profile
// functions the settings were designed for:
//
// - "[name]" opens a section; "key = value" gives a key; lines beginning with
//   ";" are comments; a line without "=" gives nothing. Section and key names
//   match regardless of letter case; the first match counts.
// - Names and values are trimmed (characters up to U+0020 at both ends); a value
//   in one pair of single or double quotes is read without them, so the quotes
//   keep its blanks; at most MaxValueLength characters of a value are read.
// - An absent key, section or file yields the caller's default; a present key
//   with an empty value yields the empty text. Reads never fail.
// - A write replaces the key's line by "key=value", or adds the line after the
//   section's last entry, or adds the section at the end. Every other line stays
//   as it was, and so do the file's encoding (byte-order mark or none) and its
//   line ends; a file created here gets UTF-8 and CR LF. A file in a code page
//   that cannot hold the text becomes UTF-16 LE with its mark, every line kept.
//   Each write saves the whole file at once; a failure throws EFileError and
//   leaves the file as it was.
class TIniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    explicit TIniFile(QString fileName);
    virtual ~TIniFile() = default;

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // A value that is not a number (ParseProfileInteger) yields the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // Read as an integer with the default 1 or 0; any integer but 0 is true.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    // A value holding CR, LF or NUL would end its line early and add lines that
    // the next read takes as entries of their own: it is not written, the key
    // keeps what it holds, and the result is false. Virtual so that tests can
    // stand in a file that fails.
    virtual bool WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

private:
    QString m_fileName;
};

// An integer as the profile reads it: decimal, or hexadecimal after "0x", "0X"
// or "$", with an optional sign; 32 bits at most (hexadecimal up to FFFFFFFF,
// taken as the signed value of those bits). Nothing else, the empty text
// included, is a number.
std::optional<int> ParseProfileInteger(const QString &text);
