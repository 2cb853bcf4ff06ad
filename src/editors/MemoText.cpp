/*
 * Moves a memo field's content between its stored form, the editor and an export file. Stored
 * bytes are decoded by their byte-order mark or as ANSI, and the encoding found on reading is
 * handed back so StoreMemoPlainText can write the edited text in the same form. Trimming removes
 * code units 0 to 32 at both ends. The same trim runs before the RTF test and before every export.
 * HasByteOrderMark decides, on each path, whether bytes keep their own encoding or fall back to
 * ANSI or UTF-16 LE.
 */
#include "editors/MemoText.h"

#include "dataview/GridDisplayRules.h"
#include "platform/core/Exception.h"
#include "platform/db/DataSet.h"

#include <QVariant>

namespace {

// Only these three encodings count as marked; any other value, ANSI included, returns false.
bool HasByteOrderMark(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8Bom || encoding == TextEncoding::Utf16LE
           || encoding == TextEncoding::Utf16BE;
}

} // namespace

QString TrimMemoText(const QString &text)
{
    // Two indices close in from both ends instead of removing characters one by one. For "\t ab
    // \n", start stops at 2 and end at 4, giving "ab".
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    // The end > start test stops an all-blank text from crossing over, so such a text yields an
    // empty string.
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

QVariant TrimmedMemoValue(const QVariant &value)
{
    // A text value is trimmed directly. Any type other than bytes, NULL included, is returned as
    // it came.
    if (value.typeId() == QMetaType::QString)
        return TrimMemoText(value.toString());
    if (value.typeId() != QMetaType::QByteArray)
        return value;
    const QByteArray bytes = value.toByteArray();
    // start skips the mark and unit is the width of one character in bytes. Without a mark, each
    // byte counts as one character.
    qsizetype start = 0, unit = 1;
    bool bigEndian = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        start = 3;
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        start = 2;
        unit = 2;
        // Both UTF-16 marks are two bytes long, so the first byte alone tells which byte order
        // follows.
        bigEndian = bytes.startsWith("\xFE");
    }
    // A unit is blank when its high byte is zero and its low byte is at most 32, the same test
    // TrimMemoText makes on a QChar. For single bytes, high is always 0.
    auto blank = [&](qsizetype at) {
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? at + 1 : at]);
        const auto high =
            unit == 2 ? static_cast<unsigned char>(bytes[bigEndian ? at : at + 1]) : 0;
        return high == 0 && low <= 32;
    };
    // A last odd byte of UTF-16 is no unit: the end is then left as it is.
    const qsizetype units = (bytes.size() - start) / unit;
    // whole is false when UTF-16 content has an odd length. For example, a mark plus 5 bytes gives
    // 2 units, and the trailing byte is appended again untouched.
    const bool whole = start + units * unit == bytes.size();
    qsizetype first = 0, last = units;
    // Leading blanks are skipped even when the content is not whole.
    while (first < last && blank(start + first * unit))
        ++first;
    while (whole && last > first && blank(start + (last - 1) * unit))
        --last;
    // When nothing was removed, the value is returned as it came.
    if (first == 0 && last == units)
        return value;
    // The result is rebuilt as mark, kept units, then any lone trailing byte.
    return QByteArray(bytes.left(start) + bytes.mid(start + first * unit, (last - first) * unit) +
                      (whole ? QByteArray() : bytes.right(1)));
}

MemoTextClass ClassifyMemoText(const QString &text)
{
    const QString trimmed = TrimMemoText(text);
    MemoTextClass result;
    result.TrimmedLength = int(trimmed.size());
    // Only a trimmed text that opens with the RTF header and closes with a brace goes to
    // IsRtfText, whose verdict picks the kind. Any other text keeps the default plain kind.
    if (trimmed.startsWith(QLatin1String("{\\rtf1")) && trimmed.endsWith(QLatin1Char('}')))
        result.Kind = IsRtfText(trimmed) ? TMemoTextKind::mtkRtf : TMemoTextKind::mtkUnbalancedRtf;
    return result;
}

QString MemoFieldAnsiText(const TField &field)
{
    const QVariant value = field.Value();
    // Bytes go through the ANSI decoder. Any other value goes through QVariant::toString.
    if (value.typeId() == QMetaType::QByteArray)
        return DecodeAnsi(value.toByteArray());
    return value.toString();
}

QString MemoFieldPlainText(const TField &field, TextEncoding &encoding)
{
    const bool wide = field.DataType() == TFieldType::ftWideMemo;
    const QVariant value = field.Value();
    if (value.typeId() == QMetaType::QByteArray) {
        // detected starts as ANSI and may be replaced by DecodeText. Only a marked result is kept;
        // otherwise the field type decides the encoding.
        TextEncoding detected = AnsiEncoding();
        const QString text = DecodeText(value.toByteArray(), &detected);
        encoding = HasByteOrderMark(detected) ? detected
                   : wide                    ? TextEncoding::Utf16LE
                                             : AnsiEncoding();
        return text;
    }
    // A value held as text carries no mark, so the field type alone decides.
    encoding = wide ? TextEncoding::Utf16LE : AnsiEncoding();
    return value.toString();
}

QByteArray MemoExportBytes(const TField &field)
{
    const QVariant value = field.Value();
    if (value.typeId() == QMetaType::QByteArray) {
        TextEncoding encoding = AnsiEncoding();
        const QString text = DecodeText(value.toByteArray(), &encoding);
        // Only marked bytes keep their encoding in the export. Unmarked bytes fall through and are
        // read again as ANSI.
        if (HasByteOrderMark(encoding))
            return EncodeText(TrimMemoText(text) + LineBreak, encoding);
    }
    return EncodeAnsi(TrimMemoText(MemoFieldAnsiText(field)) + LineBreak);
}

void StoreMemoPlainText(TField &field, const QString &text, TextEncoding encoding)
{
    // A wide memo always takes text. Another memo takes encoded bytes only when the editor's
    // encoding has a mark, so text read from marked bytes is written back marked.
    if (field.DataType() != TFieldType::ftWideMemo && HasByteOrderMark(encoding))
        field.SetAsBytes(EncodeText(text, encoding));
    else
        field.SetAsString(text);
}
