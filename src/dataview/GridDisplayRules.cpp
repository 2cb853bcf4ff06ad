#include "dataview/GridDisplayRules.h"

#include "platform/text/TextOps.h"
#include "platform/text/Utf8Text.h"

#include <algorithm>

QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case TFieldType::ftString:
        return QStringLiteral("ftString");
    case TFieldType::ftSmallint:
        return QStringLiteral("ftSmallInt");
    case TFieldType::ftInteger:
        return QStringLiteral("ftInteger");
    case TFieldType::ftWord:
        return QStringLiteral("ftWord");
    case TFieldType::ftBoolean:
        return QStringLiteral("ftBoolean");
    case TFieldType::ftFloat:
        return QStringLiteral("ftFloat");
    case TFieldType::ftCurrency:
        return QStringLiteral("ftCurrency");
    case TFieldType::ftBCD:
        return QStringLiteral("ftBCD");
    case TFieldType::ftDate:
        return QStringLiteral("ftDate");
    case TFieldType::ftTime:
        return QStringLiteral("ftTime");
    case TFieldType::ftDateTime:
        return QStringLiteral("ftDateTime");
    case TFieldType::ftBytes:
        return QStringLiteral("ftBytes");
    case TFieldType::ftVarBytes:
        return QStringLiteral("ftVarBytes");
    case TFieldType::ftAutoInc:
        return QStringLiteral("ftAutoinc");
    case TFieldType::ftBlob:
        return QStringLiteral("ftBlob");
    case TFieldType::ftMemo:
        return QStringLiteral("ftMemo");
    case TFieldType::ftGraphic:
        return QStringLiteral("ftGraphic");
    case TFieldType::ftFmtMemo:
        return QStringLiteral("ftFmtMemo");
    case TFieldType::ftTypedBinary:
        return QStringLiteral("ftTypedBinary");
    case TFieldType::ftFixedChar:
        return QStringLiteral("ftFixedChar");
    case TFieldType::ftWideString:
        return QStringLiteral("ftWideString");
    case TFieldType::ftLargeint:
        return QStringLiteral("ftLargeInt");
    case TFieldType::ftVariant:
        return QStringLiteral("ftVariant");
    case TFieldType::ftGuid:
        return QStringLiteral("ftGUID");
    case TFieldType::ftTimeStamp:
        return QStringLiteral("ftTimeStamp");
    case TFieldType::ftFMTBcd:
        return QStringLiteral("ftFmtBCD");
    case TFieldType::ftWideMemo:
        return QStringLiteral("ftWideMemo");
    case TFieldType::ftStream:
        return QStringLiteral("ftStream");
    case TFieldType::ftSingle:
        return QStringLiteral("ftSingle");
    default:
        return QStringLiteral("ftUnknown");
    }
}

bool IsRtfText(const QString &text)
{
    const QString trimmed = TrimControl(text);
    return trimmed.startsWith(QLatin1String("{\\rtf1"), Qt::CaseSensitive) &&
           trimmed.endsWith(u'}') && trimmed.count(u'{') == trimmed.count(u'}');
}

namespace {

// The preview from what it needs of the trimmed text T: `lead`, the first
// maxChars + 1 characters of T (all of T when it is shorter), and the RTF test
// of the whole of T, asked only when the shown characters open as RTF.
template <typename WholeIsRtf>
QString Preview(const QString &lead, int maxChars, bool showMarker, const QString &marker,
                WholeIsRtf wholeIsRtf)
{
    QString preview = maxChars > 0 ? lead.left(maxChars) : QString();

    // The opening "{\rtf1" must lie within the shown characters.
    if (preview.startsWith(QLatin1String("{\\rtf1"), Qt::CaseSensitive) && wholeIsRtf())
        return QStringLiteral("(FMTMEMO)");

    preview.replace(QLatin1String("\r\n"), QLatin1String(" "));
    preview.replace(u'\r', u' ');
    preview.replace(u'\n', u' ');

    if (lead.size() > maxChars)
        preview = TrimControl(preview) + QStringLiteral(" \u2026");
    if (showMarker)
        preview = marker + preview;
    return preview;
}

qsizetype LeadLength(int maxChars)
{
    return qsizetype(std::max(maxChars, 0)) + 1;
}

} // namespace

QString MemoPreviewText(const QString &text, int maxChars, bool showMarker, const QString &marker)
{
    if (text.isEmpty())
        return QString();
    const QString trimmed = TrimControl(text);
    return Preview(trimmed.left(LeadLength(maxChars)), maxChars, showMarker, marker,
                   [&] { return IsRtfText(trimmed); });
}

QString MemoPreviewText(QByteArrayView utf8, int maxChars, bool showMarker, const QString &marker)
{
    if (utf8.isEmpty())
        return QString();
    // The characters up to U+0020 are single bytes in UTF-8, and no byte of a
    // longer sequence is one of them: trimming bytes trims characters.
    qsizetype begin = 0, end = utf8.size();
    while (begin < end && static_cast<unsigned char>(utf8[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(utf8[end - 1]) <= 0x20)
        --end;
    const QByteArrayView trimmed = utf8.sliced(begin, end - begin);
    // "{" and "}" are single bytes too; the opening was tested on the lead.
    return Preview(Utf8Lead(trimmed, LeadLength(maxChars)), maxChars, showMarker, marker, [&] {
        return trimmed.endsWith('}') && std::count(trimmed.begin(), trimmed.end(), '{') ==
                                            std::count(trimmed.begin(), trimmed.end(), '}');
    });
}
