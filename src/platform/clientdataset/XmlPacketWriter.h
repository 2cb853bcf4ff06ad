#pragma once

#include <QByteArray>

class PacketSink;
class TDataSet;

// The XML form of DataPacket.h.
void WriteXmlPacket(const TDataSet &dataSet, PacketSink &sink);

// Whether UTF-8 text can stand in an XML 1.0 attribute (escaped): false for
// control characters other than tab, LF and CR, and for U+FFFE and U+FFFF.
bool XmlCanCarry(const QByteArray &utf8);
// Appends the text escaped for a double-quoted attribute; tab, LF and CR as
// character references, so a reader's attribute normalisation keeps them.
void AppendXmlAttributeText(QByteArray &out, const QByteArray &utf8);
