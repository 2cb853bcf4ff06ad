#include "dataview/GridDisplayRules.h"

#include "platform/text/TextOps.h"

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

QString MemoPreviewText(const QString &text, int maxChars, bool showMarker, const QString &marker)
{
    if (text.isEmpty())
        return QString();

    const QString trimmed = TrimControl(text);
    QString preview = maxChars > 0 ? trimmed.left(maxChars) : QString();

    // The opening "{\rtf1" must lie within the shown characters.
    if (preview.startsWith(QLatin1String("{\\rtf1"), Qt::CaseSensitive) && IsRtfText(trimmed))
        return QStringLiteral("(FMTMEMO)");

    preview.replace(QLatin1String("\r\n"), QLatin1String(" "));
    preview.replace(u'\r', u' ');
    preview.replace(u'\n', u' ');

    if (trimmed.size() > maxChars)
        preview = TrimControl(preview) + QStringLiteral(" \u2026");
    if (showMarker)
        preview = marker + preview;
    return preview;
}
