#pragma once

#include <QByteArray>
#include <QString>

#include <bitset>

// Windows code pages for text that names its own, as RTF does with \ansicpg,
// \cpg and \fcharset. The conversion is the C library's (iconv), apart from
// 1252, which TextCodec owns, and 65001 (UTF-8).

// The Windows code page of a font's character set (\fcharset): 1252 for the
// ANSI set, 932 for Shift-JIS, 936 for GB2312, 204 for Cyrillic and so on.
// 0 for the default character set (1) and for sets this table does not know:
// the text then takes the document's code page. The symbol set (2) has no
// code page of its own: its bytes keep their Latin-1 look, as 1252.
int CharsetCodePage(int charset);

// Decodes bytes of one code page; opened once, used for many pieces of text.
class CodePageDecoder
{
public:
    // A code page the C library does not know decodes as 1252.
    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    int CodePage() const { return m_codePage; }

    // Whether the byte begins a two-byte character (the page is double-byte:
    // 932, 936, 949, 950, 1361), so that the next byte belongs to it.
    bool IsLeadByte(unsigned char byte);

    // The text of the bytes. A byte the page does not define, or a lead byte
    // without its trail, becomes U+FFFD; the bytes after it still decode.
    QString Decode(const QByteArray &bytes);

private:
    int m_codePage;
    void *m_iconv = nullptr; // iconv_t; null: 1252 or UTF-8
    bool m_leadBytesKnown = false;
    std::bitset<256> m_leadBytes;
};
