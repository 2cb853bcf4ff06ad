#include "platform/text/CodePage.h"

#include "platform/text/TextCodec.h"

#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr int Utf8CodePage = 65001;
constexpr int WindowsLatin1 = 1252;

iconv_t InvalidIconv()
{
    return reinterpret_cast<iconv_t>(-1);
}

QByteArray IconvName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

// UTF-16 in the machine's byte order, so the output is a QString's own units.
const char *Utf16Native()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

} // namespace

int CharsetCodePage(int charset)
{
    switch (charset) {
    case 0: // ANSI
    case 2: // symbol
        return 1252;
    case 77: // Mac
        return 10000;
    case 128: // Shift-JIS
        return 932;
    case 129: // Hangul
        return 949;
    case 130: // Johab
        return 1361;
    case 134: // GB2312
        return 936;
    case 136: // Big5
        return 950;
    case 161: // Greek
        return 1253;
    case 162: // Turkish
        return 1254;
    case 163: // Vietnamese
        return 1258;
    case 177: // Hebrew
        return 1255;
    case 178: // Arabic
        return 1256;
    case 186: // Baltic
        return 1257;
    case 204: // Cyrillic
        return 1251;
    case 222: // Thai
        return 874;
    case 238: // Central European
        return 1250;
    case 255: // OEM
        return 437;
    default:
        return 0;
    }
}

CodePageDecoder::CodePageDecoder(int codePage) : m_codePage(codePage)
{
    if (codePage == Utf8CodePage || codePage == WindowsLatin1)
        return;
    const iconv_t cd = iconv_open(Utf16Native(), IconvName(codePage).constData());
    if (cd == InvalidIconv())
        m_codePage = WindowsLatin1;
    else
        m_iconv = cd;
}

CodePageDecoder::~CodePageDecoder()
{
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
}

bool CodePageDecoder::IsLeadByte(unsigned char byte)
{
    if (!m_iconv || byte < 0x80)
        return false;
    if (!m_leadBytesKnown) {
        // The converter tells a lead byte by wanting more input after it.
        const auto cd = static_cast<iconv_t>(m_iconv);
        for (int b = 0x80; b < 0x100; ++b) {
            char in = char(b);
            char16_t out[4];
            char *inPtr = &in;
            auto *outPtr = reinterpret_cast<char *>(out);
            size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) && errno == EINVAL)
                m_leadBytes.set(size_t(b));
        }
        m_leadBytesKnown = true;
    }
    return m_leadBytes.test(byte);
}

QString CodePageDecoder::Decode(const QByteArray &bytes)
{
    if (m_codePage == Utf8CodePage)
        return QString::fromUtf8(bytes);
    if (!m_iconv)
        return DecodeWindows1252(bytes);

    const auto cd = static_cast<iconv_t>(m_iconv);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // One byte gives at most one character, outside the basic plane two
    // units; a few more for what a composing page holds back to the end.
    QString text(bytes.size() * 2 + 8, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    auto *outStart = reinterpret_cast<char *>(text.data());
    char *out = outStart;
    size_t outLeft = size_t(text.size()) * 2;
    auto putReplacement = [&] {
        const char16_t replacement = QChar::ReplacementCharacter;
        memcpy(out, &replacement, 2);
        out += 2;
        outLeft -= 2;
    };
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == EILSEQ) { // a byte the page does not define
            putReplacement();
            ++in;
            --inLeft;
        } else if (errno == EINVAL) { // a lead byte at the end
            putReplacement();
            inLeft = 0;
        } else {
            break; // E2BIG cannot happen with the room given
        }
    }
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    text.truncate((out - outStart) / 2);
    return text;
}
