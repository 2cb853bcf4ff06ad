#include "test_table_view_support.h"

#include "platform/db/LiteQuery.h"
#include "platform/ui/HandlerGuard.h"

#include <QAction>
#include <QMenu>

namespace {

class CurrentTableSchema : public MainWindowFixture
{
protected:
    // As the user reaches it: the menu opens first and enables the item.
    void clickTableSchema()
    {
        emit win().mnuTables->aboutToShow();
        ASSERT_TRUE(win().mnuTableSchema->isEnabled());
        click("mnuTableSchema");
    }

    // The plain box's text after "Current Table Schema"; fails without one box.
    QString schemaBox()
    {
        dialogs.clear();
        clickTableSchema();
        EXPECT_EQ(dialogs.shown.size(), 1);
        if (dialogs.shown.size() != 1)
            return QString();
        EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowMessage);
        EXPECT_FALSE(win().LiteQuerySys->Active());
        return dialogs.last().text;
    }
};

struct TableCase
{
    const char *listed;   // the name in the tables list
    const char *create;
    const char *heading;  // the name as the box shows it
};

const TableCase TableCases[] = {
    {"Orders", "CREATE TABLE Orders(id INTEGER)", "Orders"},
    {"Order Details", "CREATE TABLE \"Order Details\"(id INTEGER)", "\"Order Details\""},
    // A reserved word is quoted; as a quoted word it would name the column "sql".
    {"sql", "CREATE TABLE sql(id INTEGER)", "\"sql\""},
    {"it's \"x\"", "CREATE TABLE \"it's \"\"x\"\"\"(id INTEGER)", "\"it's \"\"x\"\"\""},
};

} // namespace

TEST_F(CurrentTableSchema, ShowsTheCreateStatementOfTheTableView)
{
    TfrmCorvanemain &w = Start();
    for (const TableCase &c : TableCases)
        w.LiteConnection1->ExecSQL(QString::fromUtf8(c.create) + QLatin1Char(';'));
    for (const TableCase &c : TableCases) {
        SCOPED_TRACE(c.listed);
        OpenListedTable(w, QString::fromUtf8(c.listed));
        ASSERT_TRUE(w.LiteTable1->Active());
        EXPECT_EQ(schemaBox(), QStringLiteral("Current table [%1] schema:\r\n"
                                              "===========================\r\n%2")
                                   .arg(QString::fromUtf8(c.heading),
                                        QString::fromUtf8(c.create)));
    }
}

TEST_F(CurrentTableSchema, WithoutAMatchTheLastLineIsEmpty)
{
    TfrmCorvanemain &w = Start();
    w.LiteConnection1->ExecSQL(QStringLiteral("CREATE TABLE t(x); CREATE VIEW v AS SELECT 1;"));
    // A view opens in the table view but is not a table of the schema.
    OpenListedTable(w, QStringLiteral("v"));
    ASSERT_TRUE(w.LiteTable1->Active());
    EXPECT_EQ(schemaBox(), "Current table [v] schema:\r\n===========================\r\n");

    // A listing in the grid (the menu keeps the item disabled then): no name.
    OpenListedTable(w, QStringLiteral("t"));
    click("mnuTableDefinitions");
    dialogs.clear();
    w.mnuTableSchemaClick();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Current table [] schema:\r\n===========================\r\n"});
}

TEST_F(CurrentTableSchema, AFailedQueryShowsNoBoxOfItsOwnAndLeavesTheQueryClosed)
{
    TfrmCorvanemain &w = Start();
    w.LiteConnection1->ExecSQL(QStringLiteral("CREATE TABLE t(x);"));
    OpenListedTable(w, QStringLiteral("t"));
    click("mnuDatabaseClose");
    dialogs.clear();
    // As the window runs every handler: inside the guard.
    Guarded([&] { w.mnuTableSchemaClick(); });
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_FALSE(w.LiteQuerySys->Active());
}
