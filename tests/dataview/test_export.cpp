/*
 * Exercises the grid's export menu item from click to file. Each test starts the main window with
 * an Orders table and a table whose name holds a space, fills the grid by running a query or
 * opening a listed table, then clicks the export item while the recording dialogs answer the save
 * dialog with a chosen name. The written file is read back with the packet readers and checked
 * against the three Orders rows. Other tests cover the save dialog's options and proposed name,
 * the notice for an empty grid, failing writes, and the import and text export items.
 */
#include "test_table_lists_support.h"
#include "test_table_view_support.h"

#include "platform/clientdataset/test_packet_reader.h"

#include "dataview/ExportRules.h"
#include "platform/db/LiteQuery.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>

namespace {

class Export : public TableListsWindow
{
protected:
    TfrmCorvanemain &StartWithRows()
    {
        // The three rows cover the value kinds an export must keep apart: a full row, a row whose
        // item and pic are NULL, and a row with empty text and an empty BLOB. The second table's
        // name needs quoting, which the proposed-name tests rely on.
        return startWithLists("CREATE TABLE Orders(id INTEGER PRIMARY KEY, item TEXT, pic BLOB);"
                              "INSERT INTO Orders VALUES (1, 'bolt', x'0001'),"
                              " (2, NULL, NULL), (3, '', x'');"
                              "CREATE TABLE \"Order Details\"(id INTEGER);"
                              "INSERT INTO \"Order Details\" VALUES (7);");
    }

    // Exports the grid to the name the dialog answers with; the dialog's options.
    FileDialogOptions exportTo(const QString &name)
    {
        // Clearing first leaves only this export's dialogs in the record. The pushed name is the
        // answer to the save dialog; an empty name cancels it, as the cancelled case below shows.
        dialogs.clear();
        dialogs.files.push_back(name);
        click("mnuExportCDS");
        // Only the first save dialog is looked for, so an error box shown after a failed write
        // does not hide the options.
        for (const RecordingDialogs::Shown &s : dialogs.shown)
            if (s.kind == RecordingDialogs::Kind::SaveFile)
                return s.file;
        // Without a save dialog (for example when the empty-grid notice shows instead) the test
        // fails here but goes on with default options.
        ADD_FAILURE() << "no save dialog";
        return {};
    }

    void expectOrders(const ReadPacket &p)
    {
        ASSERT_EQ(p.fields.size(), 3);
        EXPECT_EQ(p.fields[1].name, "item");
        ASSERT_EQ(p.rows.size(), 3u);
        using V = std::vector<ReadValue>;
        // x'0001' is the two bytes 0 and 1, so the QByteArray is built with an explicit length of
        // 2; without it the leading zero byte would end the C string and give an empty array.
        EXPECT_EQ(p.rows[0], (V{Int(1), Text("bolt"), Blob(QByteArray("\0\1", 2))}));
        // NULL item and pic must read back as Null, not as empty text or an empty BLOB.
        EXPECT_EQ(p.rows[1], (V{Int(2), Null(), Null()}));
        EXPECT_EQ(p.rows[2], (V{Int(3), Text(""), Blob("")}));
    }
};

} // namespace

TEST_F(Export, AQueryResultGoesToXmlWhenTheNameEndsInXmlInAnyCase)
{
    StartWithRows();
    runSql("SELECT * FROM Orders");
    const FileDialogOptions options = exportTo(folder.file("out.XML"));

    // The filter pairs a caption with a pattern, separated by '|', with the .cds entry first.
    EXPECT_EQ(options.filter,
              "ClientDataSet MyBase (*.cds)|*.cds|ClientDataSet MyBase (*.xml)|*.xml");
    EXPECT_EQ(options.defaultExt, "cds");
    EXPECT_TRUE(options.overwritePrompt);
    // The separator is escaped because some locales use '.', which a regular expression would
    // otherwise read as any character.
    const QString sep = QRegularExpression::escape(LocaleTimeSeparator());
    EXPECT_TRUE(QRegularExpression("^CorvaneSQL\\[\\d{4}-\\d\\d-\\d\\d_\\d\\d" + sep + "\\d\\d"
                                   + sep + "\\d\\d\\]$")
                    .match(options.fileName)
                    .hasMatch())
        << options.fileName.toStdString();
    // A successful export shows the save dialog and no other box.
    EXPECT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();

    const QByteArray bytes = folder.read("out.XML");
    // The name ends in ".XML", so the format is chosen without regard to case.
    ASSERT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    expectOrders(ReadXmlPacket(bytes));
}

TEST_F(Export, AnyOtherNameGetsTheBinaryPacketAndReplacesAnEarlierFile)
{
    StartWithRows();
    runSql("SELECT * FROM Orders");
    exportTo(folder.file("out.cds"));
    expectOrders(ReadBinaryPacket(folder.read("out.cds")));

    // "out.xml.bak" holds ".xml" but does not end in it, so it gets the binary packet, and the
    // earlier text in the file is replaced rather than kept.
    folder.write("out.xml.bak", "earlier");
    exportTo(folder.file("out.xml.bak"));
    expectOrders(ReadBinaryPacket(folder.read("out.xml.bak")));
}

TEST_F(Export, TheTableViewProposesTheTablesNameAsListed)
{
    TfrmCorvanemain &w = StartWithRows();
    OpenListedTable(w, "Orders");
    EXPECT_EQ(exportTo(folder.file("o.cds")).fileName, "Orders");
    expectOrders(ReadBinaryPacket(folder.read("o.cds")));

    OpenListedTable(w, "Order Details");
    // The table view proposes the name as listed, quotes included.
    EXPECT_EQ(exportTo(QString()).fileName, "\"Order Details\"");
    // Cancelled: no file, no box.
    EXPECT_EQ(dialogs.shown.size(), 1);
    // After the cancel only the first export's file exists in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.cds", "*.xml"}, QDir::Files),
              QStringList{"o.cds"});
}

TEST_F(Export, ATableNameWithASlashProposesAFileInTheDialogsFolder)
{
    TfrmCorvanemain &w = StartWithRows();
    // The table is created on a second connection to the same database; the slash in its name is
    // what this test needs.
    ASSERT_TRUE(SecondConnection(w.LiteConnection1->Database())
                    .exec("CREATE TABLE \"in/out\"(id); INSERT INTO \"in/out\" VALUES (1);"));
    OpenListedTable(w, "in/out");
    ASSERT_TRUE(w.LiteTable1->Active());
    // The slash becomes an underscore, so the proposal names a file in the dialog's folder rather
    // than in a subfolder.
    EXPECT_EQ(exportTo(QString()).fileName, "\"in_out\"");
}

TEST_F(Export, AnEmptyGridOnlyShowsTheSelfClosingNotice)
{
    TfrmCorvanemain &w = StartWithRows();
    auto notice = [&] {
        dialogs.clear();
        // A name is queued so that a wrongly shown save dialog would write "never.cds", which the
        // last check catches.
        dialogs.files.push_back(folder.file("never.cds"));
        click("mnuExportCDS");
        ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
        const RecordingDialogs::Shown &s = dialogs.last();
        EXPECT_EQ(s.kind, RecordingDialogs::Kind::MessageDlg);
        EXPECT_EQ(s.text, "Empty DataGrid. No records to export.");
        EXPECT_EQ(s.type, TMsgDlgType::mtInformation);
        EXPECT_EQ(s.buttons, TMsgDlgButtons(mbOK));
        // The information box closes itself after 1100 ms.
        EXPECT_EQ(s.autoCloseMs, 1100);
        // Dropping the unused answer keeps it from reaching a later dialog.
        dialogs.files.clear();
    };
    // The first notice comes before any query has filled the grid.
    notice(); // nothing shown yet
    runSql("SELECT * FROM Orders WHERE id > 10");
    ASSERT_TRUE(w.LiteQuery1->Active());
    notice();
    runSql("SELECT * FROM Orders");
    w.mnuSQLdisconnectClick(); // "SQL Disconnect"
    ASSERT_FALSE(w.LiteQuery1->Active());
    notice(); // a closed dataset has no records
    // None of the three attempts wrote a file.
    EXPECT_FALSE(folder.exists("never.cds"));
}

TEST_F(Export, AFailedWriteReachesTheStandardErrorBoxAndLeavesNoFile)
{
    StartWithRows();
    runSql("SELECT * FROM Orders");
    // A directory at the target path makes the write fail.
    QDir().mkpath(folder.file("taken.cds"));
    exportTo(folder.file("taken.cds"));
    // Two dialogs: the save dialog and then the exception box, whose text names the path.
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_TRUE(dialogs.last().text.contains(folder.file("taken.cds")));

    exportTo(folder.file("missing/out.xml"));
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    // The export does not create a missing folder.
    EXPECT_FALSE(QDir(folder.file("missing")).exists());

    // The next export works as ever.
    exportTo(folder.file("after.cds"));
    // dialogs.clear() in exportTo leaves only this export's save dialog, so no error box is left
    // over from the failures.
    EXPECT_EQ(dialogs.shown.size(), 1);
    expectOrders(ReadBinaryPacket(folder.read("after.cds")));
}

TEST_F(Export, ImportDelimitedTextOnlySaysItWillBeAdded)
{
    TfrmCorvanemain &w = StartWithRows();
    runSql("SELECT * FROM Orders");
    dialogs.clear();
    click("mnuImportCSVtext");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowMessage);
    EXPECT_EQ(dialogs.last().text, "Will be added ...");
    // The grid's three records stay as they were.
    EXPECT_EQ(w.GridDataSet()->RecordCount(), 3);
}

TEST_F(Export, TheTextExportItemStaysDisabled)
{
    TfrmCorvanemain &w = StartWithRows();
    EXPECT_FALSE(w.mnuTextExport->isEnabled());
    runSql("SELECT * FROM Orders");
    OpenListedTable(w, "Orders");
    // Emitting aboutToShow runs the menu's own update of enabled items; the text export item stays
    // disabled even with data in the grid.
    emit w.mnuExport->aboutToShow();
    EXPECT_FALSE(w.mnuTextExport->isEnabled());
    EXPECT_TRUE(w.mnuExportCDS->isEnabled());
}
