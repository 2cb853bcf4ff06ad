/*
 * Writes datasets as data packets in a binary form and in a UTF-8 XML form, and reads each back
 * with the readers in test_packet_reader.h. The tests check that values keep their SQLite storage
 * class, that XML escapes or encodes names, and that an unposted edit is written as shown. They
 * also check that a closed dataset gives an empty packet, that 30000 rows survive the writer's
 * pieces, and that saving replaces the file or fails without leaving a file behind. The fixture
 * takes its connection, Query, Scalar and folder from DbTest.
 */
#include "test_packet_reader.h"

#include "platform/clientdataset/DataPacket.h"
#include "platform/core/Exception.h"
#include "platform/db/DbFixture.h"

#include <QBuffer>
#include <QDir>

#include <limits>

namespace {

class Packet : public DbTest
{
protected:
    QByteArray Write(const TDataSet &dataSet, TDataPacketFormat format)
    {
        // The buffer writes into its own byte array, which data() hands back once WriteDataPacket
        // returns.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteDataPacket(dataSet, format, buffer);
        return buffer.data();
    }

    // Both forms, read back.
    std::vector<ReadPacket> Both(const TDataSet &dataSet)
    {
        // Binary first, then XML, so each loop below checks the binary form and then the XML form.
        return {ReadBinaryPacket(Write(dataSet, TDataPacketFormat::dfBinary)),
                ReadXmlPacket(Write(dataSet, TDataPacketFormat::dfXMLUTF8))};
    }
};

} // namespace

TEST_F(Packet, BothFormsKeepEveryValueWithItsStorageClass)
{
    // Values deliberately disagree with their columns: text in the INTEGER column, the number 5 in
    // the VARCHAR column, text in the BLOB column. The packet must type each value by what SQLite
    // stored.
    connection.ExecSQL(
        "CREATE TABLE t(n INTEGER, r REAL, s VARCHAR(3), m TEXT, b BLOB);"
        "INSERT INTO t VALUES (9223372036854775807, 0.1, 'abcdef', '', x'00FF0A');"
        "INSERT INTO t VALUES (-9223372036854775808, -2.5e-300, NULL, 'a&<>\"''b', x'');"
        "INSERT INTO t VALUES ('text in n', 1e308, 'x', char(9,10,13,1,0x1F600), NULL);"
        "INSERT INTO t VALUES (NULL, 7, 5, 'tab' || char(9) || 'end', 'blob column text');");
    auto query = Query("SELECT * FROM t", true);
    // The cursor is moved off the first row so that the last check can show that writing leaves it
    // where it was.
    query->Next();
    const int recNo = query->RecNo();

    for (const ReadPacket &p : Both(*query)) {
        ASSERT_EQ(p.fields.size(), 5);
        EXPECT_EQ(p.fields[0].name, "n");
        EXPECT_EQ(p.fields[0].type, int(query->Field(0)->DataType()));
        EXPECT_EQ(p.fields[2].type, int(TFieldType::ftString));
        // The size comes from the longest value held, 6 for 'abcdef', not from the declared 3.
        EXPECT_EQ(p.fields[2].size, 6) << "VARCHAR(3) declared, 'abcdef' held";
        EXPECT_EQ(p.fields[4].type, int(TFieldType::ftBlob));
        ASSERT_EQ(p.rows.size(), 4u);
        using V = std::vector<ReadValue>;
        // x'00FF0A' is the bytes 0, 255 and 10. The expected QByteArray is given length 3 because
        // its first byte is a NUL.
        EXPECT_EQ(p.rows[0], (V{Int(std::numeric_limits<qint64>::max()), Real(0.1),
                                Text("abcdef"), Text(""), Blob(QByteArray("\0\xff\n", 3))}));
        EXPECT_EQ(p.rows[1], (V{Int(std::numeric_limits<qint64>::min()), Real(-2.5e-300), Null(),
                                Text("a&<>\"'b"), Blob("")}));
        // char(..., 0x1F600) is the character U+1F600, which is F0 9F 98 80 in UTF-8.
        EXPECT_EQ(p.rows[2], (V{Text("text in n"), Real(1e308), Text("x"),
                                Text("\t\n\r\x01\xF0\x9F\x98\x80"), Null()}));
        // SQLite affinity decides the classes here: 7 in the REAL column is stored as a real, 5 in
        // the VARCHAR column as the text '5', and text in the BLOB column stays text.
        EXPECT_EQ(p.rows[3], (V{Null(), Real(7), Text("5"), Text("tab\tend"),
                                Text("blob column text")}));
    }
    EXPECT_EQ(query->RecNo(), recNo);
}

TEST_F(Packet, XmlCarriesAwkwardNamesAndEscapesWhatItMust)
{
    // The column names hold XML markup characters with doubled SQL quotes, a control character
    // \x01 and, as a value, an e with an acute accent.
    auto query = Query(QStringLiteral("SELECT 1 AS \"a <b> & \"\"c\"\"\", 2 AS \"x\x01\","
                                      " '\u00e9' AS id"),
                       true);
    const QByteArray xml = Write(*query, TDataPacketFormat::dfXMLUTF8);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAPACKET"));
    EXPECT_TRUE(xml.contains("Name=\"a &lt;b&gt; &amp; &quot;c&quot;\""));
    // The accented value is written as raw UTF-8 bytes C3 A9, not as a character reference.
    EXPECT_TRUE(xml.contains(" F2=\"\xC3\xA9\"")); // UTF-8 as it stands
    const ReadPacket p = ReadXmlPacket(xml);
    ASSERT_EQ(p.fields.size(), 3);
    EXPECT_EQ(p.fields[0].name, "a <b> & \"c\"");
    // \x01 cannot appear in XML 1.0, so that name must travel another way; the reader prefers a
    // base64 NameUtf8 attribute when present.
    EXPECT_EQ(p.fields[1].name, QStringLiteral("x\x01"));
    EXPECT_EQ(p.fields[2].name, "id");
    EXPECT_EQ(ReadBinaryPacket(Write(*query, TDataPacketFormat::dfBinary)).fields[1].name,
              QStringLiteral("x\x01"));
}

TEST_F(Packet, AnEditInProgressIsWrittenAsShownAndStaysPending)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, s TEXT);"
                       "INSERT INTO t VALUES (1, 'one'), (2, 'two');");
    auto query = Query("SELECT * FROM t");
    // The edit is left unposted.
    query->Edit();
    query->FieldByName("s")->SetAsString("uno");
    for (const ReadPacket &p : Both(*query)) {
        ASSERT_EQ(p.rows.size(), 2u);
        EXPECT_EQ(p.rows[0][1], Text("uno"));
        EXPECT_EQ(p.rows[1][1], Text("two"));
    }
    // Writing must not post or cancel the edit.
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    // The database still holds the old value.
    EXPECT_EQ(Scalar("SELECT s FROM t WHERE id = 1").toString(), "one");
}

TEST_F(Packet, AClosedDataSetGivesAnEmptyPacket)
{
    auto query = Query("SELECT 1 AS a", true);
    // The query was open, so the empty packet comes from Close and not from a query never run.
    query->Close();
    for (const ReadPacket &p : Both(*query)) {
        EXPECT_TRUE(p.fields.isEmpty());
        EXPECT_TRUE(p.rows.empty());
    }
}

TEST_F(Packet, ManyRowsStreamInPiecesAndReadBackWhole)
{
    // More than one piece of the writer's buffer in either form.
    auto query = Query("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c"
                       " WHERE i < 30000) SELECT i, printf('%0100d', i) AS s FROM c",
                       true);
    for (const ReadPacket &p : Both(*query)) {
        ASSERT_EQ(p.rows.size(), 30000u);
        // Every 997th row is sampled. Row r holds i = r + 1; for r = 997 that is 998, and the text
        // is "998" padded with zeros to 100 digits.
        for (size_t r = 0; r < p.rows.size(); r += 997) {
            EXPECT_EQ(p.rows[r][0], Int(qint64(r + 1)));
            const QByteArray digits = QByteArray::number(qint64(r + 1));
            EXPECT_EQ(p.rows[r][1], Text(digits.rightJustified(100, '0')));
        }
        EXPECT_EQ(p.rows.back()[0], Int(30000));
    }
}

TEST_F(Packet, SavingReplacesTheFileOrFailsWithoutLeavingOne)
{
    auto query = Query("SELECT 42 AS answer", true);
    const QString path = folder.file("out.cds");
    // A file already standing at the path is replaced.
    folder.write("out.cds", "old contents");
    SaveDataPacketToFile(*query, path, TDataPacketFormat::dfBinary);
    EXPECT_EQ(ReadBinaryPacket(folder.read("out.cds")).rows.at(0).at(0), Int(42));

    // A folder stands where the file should go, so creating the file fails.
    QDir().mkpath(folder.file("taken.xml"));
    try {
        SaveDataPacketToFile(*query, folder.file("taken.xml"), TDataPacketFormat::dfXMLUTF8);
        FAIL() << "a folder of that name";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot create file \"" + folder.file("taken.xml")))
            << e.Message().toStdString();
    }
    // The parent folder does not exist.
    EXPECT_THROW(SaveDataPacketToFile(*query, folder.file("missing/out.xml"),
                                      TDataPacketFormat::dfXMLUTF8),
                 EFileError);
    // No temporary file left behind.
    EXPECT_EQ(QDir(folder.path()).entryList({"out*", "taken*"}, QDir::Files),
              QStringList{"out.cds"});
}
