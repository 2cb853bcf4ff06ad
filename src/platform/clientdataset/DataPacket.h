#pragma once

#include <QString>

class QIODevice;
class TDataSet;

// A data packet: the field definitions and every row of a dataset, in one of
// two forms of our own. Version 1 of both forms:
//
// Binary (integers little-endian):
//   "CVDP"                 4-byte magic
//   u16 version            1
//   u32 field count
//   per field:             u32 name length, name (UTF-8), u16 type (TFieldType
//                          ordinal), i32 size (characters of a string field, see
//                          below, else 0)
//   i64 row count
//   per row, per field:    u8 kind, then the value of that kind:
//                          0 NULL (nothing follows), 1 integer (i64),
//                          2 float (IEEE-754 binary64), 3 text (u32 length, UTF-8),
//                          4 blob (u32 length, the bytes)
//
// XML, UTF-8, lines ending CR LF:
//   <DATAPACKET Version="1"><METADATA><FIELDS>
//     <FIELD Index="0" Name="id" Type="25" Size="0"/> ...
//   </FIELDS></METADATA><ROWDATA>
//     <ROW Kinds="itnb" F0="1" F1="abc" F3="AAEC"/> ...
//   </ROWDATA></DATAPACKET>
//   Kinds holds one letter per field: n NULL (no F attribute), i integer,
//   f float (shortest text that reads back to the same double), t text,
//   b blob (base64), u text that XML 1.0 cannot carry (control characters),
//   as base64 of its UTF-8. A field name XML cannot carry is written as
//   NameUtf8 (base64) in place of Name.
//
// Every value keeps the storage class it has in the row, whatever its field's
// type, and every text is written whole: nothing is lost between the database
// and the packet. A string field's size is its declared length, or that of its
// longest text where that is longer, so a reader that holds a string to its
// size loads it whole.

enum class TDataPacketFormat { dfBinary, dfXMLUTF8 };

// Streams the packet row by row without moving the dataset's cursor. A closed
// dataset gives its fields (none) and no rows.
void WriteDataPacket(const TDataSet &dataSet, TDataPacketFormat format, QIODevice &device);

// Replaces `fileName` with the packet as a whole or not at all (a temporary
// file beside it takes its name once complete). Failures throw EFileError.
void SaveDataPacketToFile(const TDataSet &dataSet, const QString &fileName,
                          TDataPacketFormat format);
