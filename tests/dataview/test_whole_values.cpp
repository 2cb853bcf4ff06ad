// A text longer than its column's declared length: the engine keeps it whole,
// and so does every road from the file to the user and back.
#include "test_grid_support.h"
#include "test_table_view_support.h"

#include "platform/clientdataset/test_packet_reader.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>

namespace {

// A declared length and a text longer than it.
struct Declared
{
    const char *type;
    const char *text; // UTF-8
};

const Declared DeclaredLengths[] = {
    {"VARCHAR(16)", "insert or replace (new)"},
    {"CHAR(4)", "abcdefgh"},
    {"NVARCHAR(5)", "Grüße aus Köln"},
    // Two-, three- and four-byte characters; the last is two UTF-16 units.
    {"VARCHAR(3)", "äöü€日本語\U0001D11Ex"},
};

class WholeValues : public GridWindow
{
protected:
    // t(x, y) with the text in row 1 and a short one in row 2, shown in the grid.
    TfrmCorvanemain &startShowing(const Declared &c, View view)
    {
        DiscardForAFirstStart();
        const QByteArray sql = QByteArray("CREATE TABLE t(x INTEGER PRIMARY KEY, y ") + c.type +
                               ");INSERT INTO t VALUES (1, '" + c.text + "'), (2, 'b');";
        startWithLists(sql.constData());
        return showEditable(view, "t", "SELECT x, y FROM t");
    }

    TDBGrid *grid() { return win().DBGrid1; }
    QString cell(int row, int column)
    {
        return grid()->model()->data(grid()->model()->index(row, column)).toString();
    }
    QString copied(int row, int column)
    {
        QGuiApplication::clipboard()->clear();
        goToCell(row, column);
        key(Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }
    // The packet of the grid's rows, written as the Export menu writes it.
    ReadPacket exported()
    {
        dialogs.files.push_back(folder.file("out.cds"));
        click("mnuExportCDS");
        return ReadBinaryPacket(folder.read("out.cds"));
    }
    QString fileText(const char *sql) { return SecondConnection(databasePath()).text(sql); }
};

} // namespace

TEST_F(WholeValues, TheCellTheEditorCopyAndExportCarryTheWholeText)
{
    for (const Declared &c : DeclaredLengths) {
        for (const View view : {View::TableView, View::LiveResult}) {
            SCOPED_TRACE(std::string(c.type) + ", " + ViewName(view));
            const QString text = QString::fromUtf8(c.text);
            startShowing(c, view);

            EXPECT_EQ(cell(0, 1).toStdString(), text.toStdString());
            EXPECT_EQ(copied(0, 1).toStdString(), text.toStdString());

            goToCell(0, 1);
            key(Qt::Key_F2);
            ASSERT_NE(cellEditor(), nullptr);
            EXPECT_EQ(cellEditor()->text().toStdString(), text.toStdString());
            key(Qt::Key_Escape);

            const ReadPacket packet = exported();
            ASSERT_EQ(packet.fields.size(), 2);
            ASSERT_EQ(packet.rows.size(), 2u);
            EXPECT_EQ(packet.rows[0][1], Text(QByteArray(c.text)));
            // A reader that holds a string to its declared size loads it whole.
            EXPECT_GE(packet.fields[1].size, text.size());
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
        }
    }
}

TEST_F(WholeValues, AnAppendToTheShownTextIsPostedWhole)
{
    for (const Declared &c : DeclaredLengths) {
        for (const View view : {View::TableView, View::LiveResult}) {
            SCOPED_TRACE(std::string(c.type) + ", " + ViewName(view));
            const QString appended = QString::fromUtf8(c.text) + "!";
            startShowing(c, view);

            goToCell(0, 1);
            key(Qt::Key_F2);
            key(Qt::Key_End);
            keys("!");
            key(Qt::Key_Return);
            key(Qt::Key_Down);

            EXPECT_EQ(win().GridDataSet()->State(), TDataSetState::dsBrowse);
            EXPECT_EQ(fileText("SELECT y FROM t WHERE x = 1").toStdString(),
                      appended.toStdString());
            EXPECT_EQ(fileText("SELECT y FROM t WHERE x = 2"), "b");
            EXPECT_EQ(cell(0, 1).toStdString(), appended.toStdString());
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
        }
    }
}

// "Memo convert" is the one limit: the cell shows at most N characters, while
// a copy and the export carry the whole text (and the result, as the run opens
// it, stays read-only).
TEST_F(WholeValues, MemoConvertShowsNCharactersWhileCopyAndExportCarryTheWholeText)
{
    const QString texts[] = {"abcdefghij", QString::fromUtf8("\u00e4\U0001D11E\u65E5\u00fcxyz")};
    TfrmCorvanemain &w = startWithLists("CREATE TABLE m(id INTEGER PRIMARY KEY, body TEXT);"
                                        "INSERT INTO m VALUES (1, 'abcdefghij'),"
                                        " (2, char(0xe4, 0x1D11E, 0x65E5, 0xfc) || 'xyz');");
    w.chkReqLive->setChecked(true);
    w.chkMemoConv->setChecked(true);
    w.edMemoConv->setText("4");
    runSql("SELECT id, body FROM m");
    ASSERT_TRUE(w.GridDataSet()->Active());
    EXPECT_TRUE(w.GridDataSet()->ReadOnly());

    const ReadPacket packet = exported();
    ASSERT_EQ(packet.rows.size(), 2u);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, 1).toStdString(), texts[row].left(4).toStdString());
        EXPECT_EQ(copied(row, 1).toStdString(), texts[row].toStdString());
        EXPECT_EQ(packet.rows[size_t(row)][1], Text(texts[row].toUtf8()));
        EXPECT_GE(packet.fields[1].size, texts[row].size());
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
}
