/*
 * Checks the three schema listings (tables, views and indexes) that menu items open in the grid
 * through LiteQuery1 as read-only: their rows, column titles, field types and status panels. The
 * fixture starts a window, runs setup SQL on its connection, and reads the listing back row by row
 * and title by title. Other tests cover an empty listing, a long name, a table view left open
 * behind a listing, the memo-to-string option, and a listing that fails once the database is
 * closed.
 */
#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "shell/StatusBarLayout.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace {

class SchemaListings : public MainWindowFixture
{
protected:
    // Runs all the setup statements in one ExecSQL call on the window's connection.
    TfrmCorvanemain &StartWith(const char *sql)
    {
        TfrmCorvanemain &w = Start();
        w.LiteConnection1->ExecSQL(QString::fromUtf8(sql));
        return w;
    }

    // The listing's rows as "name|sql".
    QStringList rows()
    {
        QStringList result;
        TDataSet *data = win().GridDataSet();
        // Moves the shown dataset's cursor to the end, so a test that needs the cursor position
        // must read it before calling this.
        for (data->First(); !data->Eof(); data->Next())
            result << data->Field(0)->AsString() + QLatin1Char('|') + data->Field(1)->AsString();
        return result;
    }

    QStringList gridTitles()
    {
        QStringList titles;
        QAbstractItemModel *model = win().DBGrid1->model();
        for (int i = 0; i < model->columnCount(); ++i)
            titles << model->headerData(i, Qt::Horizontal).toString();
        return titles;
    }

    // Accepts either memo type, because the sql column may come as plain or wide memo.
    static bool isMemo(const TField *field)
    {
        return field->DataType() == TFieldType::ftMemo
               || field->DataType() == TFieldType::ftWideMemo;
    }
};

struct MenuCase
{
    const char *item;
    const char *view;
    const char *nameTitle;
    // Rows as "name|sql", joined by ";", in the order the grid shows them.
    const char *expectedRows;   // joined by ";"
};

// "B" comes before "a" because binary order puts 'B' (0x42) before 'a' (0x61). The table listing
// keeps sqliteX but leaves out sqlite_stat1, which ANALYZE creates. The index listing leaves out
// sqlitey, SQLiteIdx and the index the engine makes for UNIQUE(x). The view listing leaves out
// SQLiteView.
const MenuCase MenuCases[] = {
    {"mnuTableDefinitions", "Table Defs", "Tables",
     "B|CREATE TABLE B(y);a|CREATE TABLE a(x, UNIQUE(x));sqliteX|CREATE TABLE sqliteX(z)"},
    {"mnuViewDefs", "SQL VIEWs", "VIEWs", "v1|CREATE VIEW v1 AS SELECT 1"},
    {"mnuIndexDefs", "SQL INDEXes", "INDEXes",
     "ia|CREATE INDEX ia ON a(x)"},
};

// Engine tables, engine indexes and names beginning with "sqlite" in any case
// are left out as each listing states; the rest come in binary name order.
const char *const Schema =
    "CREATE TABLE a(x, UNIQUE(x)); CREATE TABLE B(y); CREATE TABLE sqliteX(z);"
    "CREATE INDEX ia ON a(x); CREATE INDEX sqlitey ON B(y); CREATE INDEX SQLiteIdx ON B(y);"
    "CREATE VIEW v1 AS SELECT 1; CREATE VIEW SQLiteView AS SELECT 2;"
    "INSERT INTO a VALUES (1), (2); ANALYZE;";

} // namespace

TEST_F(SchemaListings, EachListingShowsItsRowsColumnsAndPanels)
{
    TfrmCorvanemain &w = StartWith(Schema);
    for (const MenuCase &c : MenuCases) {
        SCOPED_TRACE(c.item);
        click(c.item);
        EXPECT_EQ(w.GridDataSet(), w.LiteQuery1);
        EXPECT_TRUE(w.LiteQuery1->ReadOnly());
        EXPECT_EQ(rows().join(QLatin1Char(';')), QString::fromUtf8(c.expectedRows));
        EXPECT_EQ(gridTitles(), (QStringList{QString::fromUtf8(c.nameTitle), "sql"}));
        // The name column is a fixed-size string field of 45, and the sql column below is a memo.
        EXPECT_EQ(w.LiteQuery1->Field(0)->Size(), 45);
        EXPECT_FALSE(w.LiteQuery1->Field(0)->IsBlob());
        EXPECT_TRUE(isMemo(w.LiteQuery1->Field(1)));
        EXPECT_TRUE(w.MainViewState.SchemaViewShown);
        EXPECT_EQ(panel(spView), QString::fromUtf8(c.view));
        // The database panel keeps the window's status text while a listing is shown.
        EXPECT_EQ(panel(spDatabase), w.MainViewState.StatusText);
        EXPECT_FALSE(panel(spFieldType).isEmpty());
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('\n').toStdString();
    }
}

TEST_F(SchemaListings, AnEmptyListingStillHasItsTwoColumns)
{
    TfrmCorvanemain &w = StartWith("CREATE TABLE t(x);");
    click("mnuViewDefs");
    EXPECT_TRUE(w.LiteQuery1->Active());
    // With no views, the query is still open and still has its two titled columns.
    EXPECT_TRUE(w.LiteQuery1->IsEmpty());
    EXPECT_EQ(gridTitles(), (QStringList{"VIEWs", "sql"}));
}

TEST_F(SchemaListings, ALongNameShowsAtLeastItsFirst45Characters)
{
    // The name is 60 characters long ("t" plus 59 x), more than the 45 of the name field, so only
    // its first 45 characters are checked.
    const QString name = QStringLiteral("t%1").arg(QString(59, QLatin1Char('x')));
    TfrmCorvanemain &w = Start();
    w.LiteConnection1->ExecSQL(QStringLiteral("CREATE TABLE %1(a);").arg(name));
    click("mnuTableDefinitions");
    ASSERT_EQ(w.LiteQuery1->RecordCount(), 1);
    EXPECT_TRUE(w.LiteQuery1->Field(0)->AsString().startsWith(name.left(45)));
}

TEST_F(SchemaListings, ATableViewStaysOpenBehindTheListingButCannotBeClosed)
{
    TfrmCorvanemain &w = StartWith("CREATE TABLE t(x); INSERT INTO t VALUES (1);");
    OpenListedTable(w, "t");
    ASSERT_TRUE(w.mnuTableClose->isEnabled());
    click("mnuTableDefinitions");
    EXPECT_TRUE(w.LiteTable1->Active());
    // The listing covers the table view, so Close Table is disabled even though LiteTable1 stays
    // open.
    EXPECT_FALSE(w.mnuTableClose->isEnabled());
    EXPECT_EQ(panel(spDatabase), w.MainViewState.StatusText);

    // Running SQL replaces the listing and ends the schema view.
    runSql("SELECT 1 AS one");
    EXPECT_FALSE(w.MainViewState.SchemaViewShown);
}

TEST_F(SchemaListings, MemoConvertLeavesTheListingAsItIs)
{
    TfrmCorvanemain &w = StartWith("CREATE TABLE t(x TEXT);");
    w.chkMemoConv->setChecked(true);
    // Sets memo conversion to size 20. The listing must keep its 45-character name and memo sql
    // column anyway.
    w.edMemoConv->setText(QStringLiteral("20"));
    click("mnuTableDefinitions");
    EXPECT_EQ(w.LiteQuery1->Field(0)->Size(), 45);
    EXPECT_TRUE(isMemo(w.LiteQuery1->Field(1)));
    EXPECT_EQ(rows(), QStringList{"t|CREATE TABLE t(x TEXT)"});

    // Without a size the box comes first, and the listing still opens.
    dialogs.clear();
    // With conversion on and no size given, the option reports the missing value, and the listing
    // opens anyway.
    w.edMemoConv->clear();
    click("mnuIndexDefs");
    EXPECT_EQ(dialogs.texts(), QStringList{"Missing value for Memo to String field size."});
    EXPECT_TRUE(w.LiteQuery1->Active());
    EXPECT_EQ(panel(spView), "SQL INDEXes");
}

TEST_F(SchemaListings, AFailedListingReachesTheStandardErrorBox)
{
    TfrmCorvanemain &w = Start();
    // With no database, the listing query cannot open.
    click("mnuDatabaseClose");
    dialogs.clear();
    click("mnuTableDefinitions");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    // The schema view flag is already set when the query fails, but the query stays closed and the
    // view panel never shows "Table Defs".
    EXPECT_TRUE(w.MainViewState.SchemaViewShown);
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_NE(panel(spView), "Table Defs");
}
