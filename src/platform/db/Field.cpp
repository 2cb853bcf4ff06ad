/*
 * Gives typed access to one column of the dataset's active record. Getters read the active cell or
 * value and convert it; setters turn input into the field type's storage form and hand it back
 * through SetActiveValue. The type's group (text, integer, float or blob) decides both the
 * conversion and which EDatabaseError is thrown. Integers and booleans are stored as 64-bit
 * integers checked against the narrow type's range, floats as doubles, text as strings or raw
 * bytes, and blobs as bytes. An invalid QVariant stands for null throughout.
 */
#include "platform/core/Exception.h"
#include "platform/db/DataSet.h"
#include "platform/text/Utf8Text.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Dates, times and GUIDs count as text and are stored in string form. Memo and CLOB types count
// here too, although IsBlob also lists them.
bool IsTextType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftOraClob:
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
    case TFieldType::ftGuid:
        return true;
    default:
        return false;
    }
}

bool IsIntegerType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftLongWord:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
        return true;
    default:
        return false;
    }
}

bool IsFloatType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle:
        return true;
    default:
        return false;
    }
}

// The range a value of a narrow integer type must keep; none for 64-bit types.
bool IntegerRange(TFieldType type, qint64 &low, qint64 &high)
{
    // ftLargeint, ftAutoInc and non-integer types return false, so SetValue skips the range check
    // for them.
    switch (type) {
    case TFieldType::ftSmallint:
        low = -32768;
        high = 32767;
        return true;
    case TFieldType::ftInteger:
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
        return true;
    case TFieldType::ftWord:
        low = 0;
        high = 65535;
        return true;
    case TFieldType::ftLongWord:
        low = 0;
        high = std::numeric_limits<quint32>::max();
        return true;
    case TFieldType::ftShortint:
        low = -128;
        high = 127;
        return true;
    case TFieldType::ftByte:
        low = 0;
        high = 255;
        return true;
    default:
        return false;
    }
}

QString FloatText(double value)
{
    // Produces the shortest text that reads back as the same double: 0.1 gives "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString VariantText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return FloatText(v.toDouble());
    case QMetaType::QByteArray:
        // Each byte becomes one Latin-1 character; AsString decodes text-type bytes as UTF-8
        // before reaching this.
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

} // namespace

TField::TField(TDataSet *dataSet, int index, QString name, TFieldType type, int size)
    : m_dataSet(dataSet), m_index(index), m_name(std::move(name)), m_type(type), m_size(size)
{
}

bool TField::IsBlob() const
{
    switch (m_type) {
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
    case TFieldType::ftWideMemo:
    case TFieldType::ftStream:
        return true;
    default:
        return false;
    }
}

int TField::DisplayWidth() const
{
    // A width set on the field wins. Otherwise the type decides, and strings use their declared
    // size, or 20 when the size is 0.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
        return m_size > 0 ? m_size : 20;
    case TFieldType::ftSmallint:
        return 6;
    case TFieldType::ftInteger:
        return 11;
    case TFieldType::ftWord:
        return 5;
    case TFieldType::ftBoolean:
        return 5;
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        return 18;
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
        return 15;
    default:
        return 10;
    }
}

TAlignment TField::Alignment() const
{
    return IsIntegerType(m_type) || IsFloatType(m_type) ? TAlignment::taRightJustify
                                                        : TAlignment::taLeftJustify;
}

RowStore::Cell TField::ValueCell() const
{
    // The value depends on whichever row the dataset currently exposes as active.
    return m_dataSet->ActiveCell(m_index);
}

bool TField::IsNull() const
{
    return ValueCell().kind == RowStore::Kind::Null;
}

QVariant TField::Value() const
{
    // Whole: the engine keeps a text longer than its declared length, and a
    // value cut here would be what an edit starts from and writes back.
    return m_dataSet->ActiveValue(m_index);
}

QString TField::AsString() const
{
    const QVariant v = Value();
    // Null gives an empty string, so null and empty text read the same.
    if (!v.isValid())
        return QString();
    // A boolean stored as an integer shows as True for any nonzero value.
    if (m_type == TFieldType::ftBoolean && v.typeId() == QMetaType::LongLong)
        return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::QByteArray && IsTextType(m_type))
        return QString::fromUtf8(v.toByteArray()); // bytes loaded into a memo
    return VariantText(v);
}

QString TField::DisplayText() const
{
    const RowStore::Cell cell = ValueCell();
    // A null cell lowercases its marker: "(MEMO)" for a value, "(memo)" for null.
    const bool null = cell.kind == RowStore::Kind::Null;
    auto marker = [null](const char *text) {
        const QString s = QString::fromLatin1(text);
        return null ? s.toLower() : s;
    };
    switch (m_type) {
    case TFieldType::ftMemo:
        return marker("(MEMO)");
    case TFieldType::ftWideMemo:
        return marker("(WIDEMEMO)");
    case TFieldType::ftFmtMemo:
        return marker("(FMTMEMO)");
    case TFieldType::ftGraphic:
        return marker("(GRAPHIC)");
    default:
        if (IsBlob())
            return marker("(BLOB)");
        // With no character limit set, the full text is shown.
        if (m_shownCharacters <= 0)
            return AsString();
        // Only what the cell shows is decoded.
        if (cell.kind == RowStore::Kind::Text)
            return Utf8Lead(QByteArrayView(cell.data, cell.size), m_shownCharacters);
        // Other kinds are formatted in full and then cut: with a limit of 3, the value 12345 shows
        // "123".
        return AsString().left(m_shownCharacters);
    }
}

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        // Doubles truncate toward zero: 2.9 gives 2 and -2.9 gives -2.
        return qint64(v.toDouble());
    default: {
        bool ok = false;
        const QString text = AsString().trimmed();
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            return value;
        // Text that is not a whole number is tried as a double and truncated, so "12.7" gives 12.
        // Anything else throws.
        const double real = text.toDouble(&ok);
        if (ok)
            return qint64(real);
        throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    }
}

int TField::AsInteger() const
{
    return int(AsLargeInt());
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        // Null reads as 0 here, and as false in AsBoolean.
        return 0;
    case QMetaType::LongLong:
        return double(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    default: {
        bool ok = false;
        const QString text = AsString().trimmed();
        const double value = text.toDouble(&ok);
        if (!ok)
            throw EDatabaseError(
                QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return value;
    }
    }
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return false;
    case QMetaType::LongLong:
        return v.toLongLong() != 0;
    case QMetaType::Double:
        return v.toDouble() != 0;
    default: {
        const QString text = AsString().trimmed();
        // Only true or false in any letter case, 1, 0 and empty text are accepted; "yes" throws.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == "1")
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == "0" ||
            text.isEmpty())
            return false;
        throw EDatabaseError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    }
    }
}

QByteArray TField::AsBytes() const
{
    const QVariant v = m_dataSet->ActiveValue(m_index);
    if (!v.isValid())
        return QByteArray();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    // Other types go through their text form, so the double 1.5 gives the bytes "1.5".
    return AsString().toUtf8();
}

qint64 TField::BlobSize() const
{
    const RowStore::Cell cell = ValueCell();
    switch (cell.kind) {
    case RowStore::Kind::Null:
        return 0;
    case RowStore::Kind::Blob:
        return cell.size;
    case RowStore::Kind::Text:
        // A wide memo counts its text in UTF-16, two bytes a character.
        if (m_type == TFieldType::ftWideMemo)
            return 2 * Utf16Length(QByteArrayView(cell.data, cell.size));
        return cell.size;
    default:
        // Any other kind is measured by the length of its text: 1234 counts 4.
        return AsBytes().size(); // a number's text
    }
}

void TField::SetValue(const QVariant &value)
{
    // An invalid variant writes null whatever the field type.
    if (!value.isValid()) {
        m_dataSet->SetActiveValue(m_index, QVariant());
        return;
    }
    if (IsIntegerType(m_type) || m_type == TFieldType::ftBoolean) {
        qint64 number = 0;
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            const QString text = value.toString().trimmed();
            // Blank or whitespace-only text sets a numeric or boolean field to null instead of
            // failing.
            if (text.isEmpty()) {
                m_dataSet->SetActiveValue(m_index, QVariant());
                return;
            }
            bool ok = false;
            if (m_type == TFieldType::ftBoolean) {
                if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == "1")
                    number = 1;
                else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                         text == "0")
                    number = 0;
                else
                    throw EDatabaseError(
                        QStringLiteral("'%1' is not a valid boolean value").arg(text));
            } else {
                // Only whole-number text parses here, so "1.5" throws, although AsLargeInt would
                // read it as 1.
                number = text.toLongLong(&ok);
                if (!ok)
                    throw EDatabaseError(
                        QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
        } else if (value.typeId() == QMetaType::Double) {
            const double real = value.toDouble();
            // A double is accepted only if it is finite and whole: 3.0 stores 3, while 3.5 and NaN
            // throw.
            if (!std::isfinite(real) || real != std::trunc(real))
                throw EDatabaseError(
                    QStringLiteral("'%1' is not a valid integer value").arg(FloatText(real)));
            number = qint64(real);
        } else {
            number = value.toLongLong();
        }
        qint64 low = 0, high = 0;
        // The check runs after every conversion path; 300 into ftByte throws with the range 0 to
        // 255.
        if (IntegerRange(m_type, low, high) && (number < low || number > high))
            throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. "
                                                "The allowed range is %3 to %4")
                                     .arg(number)
                                     .arg(m_name)
                                     .arg(low)
                                     .arg(high));
        m_dataSet->SetActiveValue(m_index, QVariant(qlonglong(number)));
        return;
    }
    if (IsFloatType(m_type)) {
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty()) {
                m_dataSet->SetActiveValue(m_index, QVariant());
                return;
            }
            bool ok = false;
            // The C locale is tried first and then the user's locale, so "1.5" always parses and
            // "1,5" parses where the comma is the decimal separator.
            double real = text.toDouble(&ok);
            if (!ok)
                real = QLocale().toDouble(text, &ok);
            if (!ok)
                throw EDatabaseError(
                    QStringLiteral("'%1' is not a valid floating point value").arg(text));
            m_dataSet->SetActiveValue(m_index, QVariant(real));
        } else {
            m_dataSet->SetActiveValue(m_index, QVariant(value.toDouble()));
        }
        return;
    }
    // Memo and CLOB fields reach this branch before the IsBlob check, so they keep strings rather
    // than Latin-1 bytes.
    if (IsTextType(m_type)) {
        // Bytes stay bytes (a file loaded into a memo is kept unchanged).
        if (value.typeId() == QMetaType::QByteArray)
            m_dataSet->SetActiveValue(m_index, value);
        else
            m_dataSet->SetActiveValue(m_index, QVariant(VariantText(value)));
        return;
    }
    if (IsBlob()) {
        if (value.typeId() == QMetaType::QString)
            m_dataSet->SetActiveValue(m_index, QVariant(value.toString().toLatin1()));
        else
            m_dataSet->SetActiveValue(m_index, QVariant(value.toByteArray()));
        return;
    }
    // Types in no group are stored exactly as given, without conversion.
    m_dataSet->SetActiveValue(m_index, value);
}

void TField::SetAsString(const QString &value)
{
    SetValue(QVariant(value));
}
void TField::SetAsLargeInt(qint64 value)
{
    SetValue(QVariant(qlonglong(value)));
}
void TField::SetAsFloat(double value)
{
    SetValue(QVariant(value));
}
void TField::SetAsBoolean(bool value)
{
    // Stored as 1 or 0 through the integer path, which suits both boolean and integer fields.
    SetValue(QVariant(qlonglong(value ? 1 : 0)));
}

void TField::SetAsBytes(const QByteArray &bytes)
{
    // Text and blob fields receive the bytes unchanged. Other types parse them as UTF-8 text, so
    // "42" into an integer field stores 42.
    if (IsTextType(m_type) || IsBlob())
        m_dataSet->SetActiveValue(m_index, QVariant(bytes));
    else
        SetValue(QVariant(QString::fromUtf8(bytes)));
}

void TField::Clear()
{
    // Clearing writes null through SetValue's first branch.
    SetValue(QVariant());
}
