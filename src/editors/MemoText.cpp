#include "editors/MemoText.h"

#include "dataview/GridDisplayRules.h"
#include "platform/core/Exception.h"
#include "platform/db/DataSet.h"

namespace {

bool HasByteOrderMark(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8Bom || encoding == TextEncoding::Utf16LE
           || encoding == TextEncoding::Utf16BE;
}

} // namespace

QString TrimMemoText(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

MemoTextClass ClassifyMemoText(const QString &text)
{
    const QString trimmed = TrimMemoText(text);
    MemoTextClass result;
    result.TrimmedLength = int(trimmed.size());
    if (trimmed.startsWith(QLatin1String("{\\rtf1")) && trimmed.endsWith(QLatin1Char('}')))
        result.Kind = IsRtfText(trimmed) ? TMemoTextKind::mtkRtf : TMemoTextKind::mtkUnbalancedRtf;
    return result;
}

QString MemoFieldAnsiText(const TField &field)
{
    const QVariant value = field.Value();
    if (value.typeId() == QMetaType::QByteArray)
        return DecodeAnsi(value.toByteArray());
    return value.toString();
}

QString MemoFieldPlainText(const TField &field, TextEncoding &encoding)
{
    const bool wide = field.DataType() == TFieldType::ftWideMemo;
    const QVariant value = field.Value();
    if (value.typeId() == QMetaType::QByteArray) {
        TextEncoding detected = AnsiEncoding();
        const QString text = DecodeText(value.toByteArray(), &detected);
        encoding = HasByteOrderMark(detected) ? detected
                   : wide                    ? TextEncoding::Utf16LE
                                             : AnsiEncoding();
        return text;
    }
    encoding = wide ? TextEncoding::Utf16LE : AnsiEncoding();
    return value.toString();
}

QByteArray MemoExportBytes(const TField &field)
{
    const QVariant value = field.Value();
    if (value.typeId() == QMetaType::QByteArray) {
        TextEncoding encoding = AnsiEncoding();
        const QString text = DecodeText(value.toByteArray(), &encoding);
        if (HasByteOrderMark(encoding))
            return EncodeText(TrimMemoText(text) + LineBreak, encoding);
    }
    return EncodeAnsi(TrimMemoText(MemoFieldAnsiText(field)) + LineBreak);
}

void StoreMemoPlainText(TField &field, const QString &text, TextEncoding encoding)
{
    if (field.DataType() != TFieldType::ftWideMemo && HasByteOrderMark(encoding))
        field.SetAsBytes(EncodeText(text, encoding));
    else
        field.SetAsString(text);
}
