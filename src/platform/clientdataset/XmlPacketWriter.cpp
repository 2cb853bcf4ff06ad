/*
 * Writes a dataset as an XML data packet into the sink's buffer: a METADATA block with one FIELD
 * element per field, then a ROWDATA block with one ROW element per record. A row's Kinds attribute
 * holds one letter per field, and each non-null value goes in an F<index> attribute, encoded as
 * its letter says. Text and field names that an XML 1.0 attribute cannot hold travel as Base64 of
 * their UTF-8. The sink writes out between rows once enough has gathered, and writes the rest at
 * the end.
 */
#include "platform/clientdataset/XmlPacketWriter.h"

#include "platform/clientdataset/PacketCell.h"
#include "platform/db/DataSet.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace {

const char *const LineEnd = "\r\n";

// The name goes in unescaped, so it must already be a valid attribute name.
void AppendAttribute(QByteArray &out, const char *name, const QByteArray &utf8)
{
    out.append(' ').append(name).append("=\"");
    AppendXmlAttributeText(out, utf8);
    out.append('"');
}

char KindLetter(const PacketCell &cell)
{
    switch (cell.kind) {
    case PacketCell::Kind::Null:
        return 'n';
    case PacketCell::Kind::Integer:
        return 'i';
    case PacketCell::Kind::Float:
        return 'f';
    case PacketCell::Kind::Blob:
        return 'b';
    case PacketCell::Kind::Text:
        break;
    }
    // Text goes as 't' when XML can carry it, else as 'u', which is Base64 of its UTF-8.
    return XmlCanCarry(cell.bytes) ? 't' : 'u';
}

QByteArray ValueText(const PacketCell &cell, char kind)
{
    switch (kind) {
    case 'i':
        return QByteArray::number(cell.integer);
    case 'f':
        // The shortest digits that read back to the same double, with '.' whatever the locale: 0.1
        // gives "0.1", not 0.1000000000000000055.
        return QString::number(cell.real, 'g', QLocale::FloatingPointShortest).toLatin1();
    case 'b':
    case 'u':
        return cell.bytes.toBase64();
    default:
        // 't' gives the UTF-8 as it is, escaped later by AppendAttribute; 'n' is never asked for,
        // since the row loop skips nulls.
        return cell.bytes;
    }
}

void WriteFields(const TDataSet &dataSet, QByteArray &out)
{
    out.append("<METADATA>").append(LineEnd).append("<FIELDS>").append(LineEnd);
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField *field = dataSet.Field(i);
        const QByteArray name = field->FieldName().toUtf8();
        out.append("<FIELD");
        AppendAttribute(out, "Index", QByteArray::number(i));
        if (XmlCanCarry(name))
            AppendAttribute(out, "Name", name);
        else
            AppendAttribute(out, "NameUtf8", name.toBase64());
        // The numeric value of the field's data type, so a reader must number the types the same
        // way.
        AppendAttribute(out, "Type", QByteArray::number(int(field->DataType())));
        AppendAttribute(out, "Size", QByteArray::number(PacketFieldSize(dataSet, i)));
        out.append("/>").append(LineEnd);
    }
    out.append("</FIELDS>").append(LineEnd).append("</METADATA>").append(LineEnd);
}

} // namespace

bool XmlCanCarry(const QByteArray &utf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.constData());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        // The lead and continuation bytes of multi-byte UTF-8 are all 0x80 or above, so a
        // byte-wise test finds only real control characters.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (c == 0xEF && i + 2 < n && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF))
            return false;
    }
    return true;
}

void AppendXmlAttributeText(QByteArray &out, const QByteArray &utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        case '\t':
            out.append("&#9;");
            break;
        case '\n':
            out.append("&#10;");
            break;
        case '\r':
            out.append("&#13;");
            break;
        default:
            out.append(c);
        }
    }
}

void WriteXmlPacket(const TDataSet &dataSet, PacketSink &sink)
{
    QByteArray &out = sink.Buffer();
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>").append(LineEnd);
    out.append("<DATAPACKET Version=\"1\">").append(LineEnd);
    WriteFields(dataSet, out);
    out.append("<ROWDATA>").append(LineEnd);
    const int fields = dataSet.FieldCount();
    const int rows = dataSet.RecordCount();
    std::vector<PacketCell> cells(static_cast<size_t>(fields));
    // Both are sized once and overwritten whole for each row; with no fields, Kinds is empty.
    QByteArray kinds(fields, 'n');
    for (int row = 0; row < rows; ++row) {
        TDataSet::DisplayRowScope scope(&dataSet, row);
        for (int i = 0; i < fields; ++i) {
            cells[size_t(i)] = ReadPacketCell(*dataSet.Field(i));
            kinds[i] = KindLetter(cells[size_t(i)]);
        }
        out.append("<ROW");
        AppendAttribute(out, "Kinds", kinds);
        for (int i = 0; i < fields; ++i) {
            // A null gets no attribute; its 'n' in Kinds is all a reader gets.
            if (kinds[i] == 'n')
                continue;
            const QByteArray name = "F" + QByteArray::number(i);
            AppendAttribute(out, name.constData(), ValueText(cells[size_t(i)], kinds[i]));
        }
        out.append("/>").append(LineEnd);
        // Checked only between rows, so each write ends at the end of a row.
        sink.MaybeFlush();
    }
    out.append("</ROWDATA>").append(LineEnd).append("</DATAPACKET>").append(LineEnd);
    sink.Flush();
}
