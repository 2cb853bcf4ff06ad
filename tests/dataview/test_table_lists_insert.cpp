/*
 * Checks how double-clicks on the lists write names into the current SQL memo. A table name goes
 * in only with Ctrl, a column name always, each followed by a space, with quotes where the name
 * needs them. A parameterised test types a SELECT around each kind of awkward name and runs it on
 * its own connection, proving the inserted text is valid SQL that finds the right row. Other tests
 * swap in a fake clipboard to check that the clipboard keeps the user's text and that a clipboard
 * failure stops the insertion.
 */
#include "test_table_lists_support.h"

#include "../workbench/FakeClipboard.h"
#include "platform/ui/Memo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

namespace {

// The names hold doubled quotes, blanks, a reserved word and backslashes. Each table has one 'hit'
// row, so the filtered SELECT returns exactly one row when both names are right.
const char *const Schema =
    "CREATE TABLE \"a\"\"b\"(id INTEGER, \"x\"\"y\" TEXT);"
    "INSERT INTO \"a\"\"b\" VALUES (1, 'hit'), (2, 'miss');"
    "CREATE TABLE \"Order Details\"(\"unit price\" TEXT, \"from\" TEXT);"
    "INSERT INTO \"Order Details\" VALUES ('hit', 'hit'), ('miss', 'miss');"
    "CREATE TABLE \"a\\b\"(\"c\\d\" TEXT);"
    "INSERT INTO \"a\\b\" VALUES ('hit');"
    "CREATE TABLE plain(v TEXT);"
    "INSERT INTO plain VALUES ('hit'), ('miss');";

// Installs a clipboard double for one test.
struct ClipboardOverride
{
    // Installs the double for the object's lifetime; the destructor removes it again by passing
    // nullptr.
    explicit ClipboardOverride(ClipboardService &service) { SetClipboard(&service); }
    ~ClipboardOverride() { SetClipboard(nullptr); }
};

int RowOf(const QListWidget &list, const QString &entry)
{
    // A missing entry fails the check, and -1 is still returned.
    const int row = Entries(list).indexOf(entry);
    EXPECT_GE(row, 0) << "no entry " << entry.toStdString();
    return row;
}

void TypeAtEnd(TMemo &memo, const QString &text)
{
    // Moving to the end first leaves no selection, so SetSelText appends wherever the cursor was
    // before.
    memo.moveCursor(QTextCursor::End);
    memo.SetSelText(text);
}

// The rows the statement returns, first column, read on a connection of its own.
QStringList RunOnFile(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    // A connection of its own checks the statement against the file itself, not through the
    // window.
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return {"cannot open"};
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        // Errors come back as a row, so the comparison prints them in the failure message.
        rows << QString("error: ") + sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    }
    // sqlite3_finalize accepts a null statement, so this line serves both paths.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// table and column are the list entries as shown; tableText and columnText are what the memo
// should receive.
struct NamePair
{
    const char *table;
    const char *column;
    const char *tableText;    // as inserted
    const char *columnText;
};

// The order of the names follows the five Values below and labels each instantiation.
std::string CaseName(const ::testing::TestParamInfo<NamePair> &info)
{
    static const char *const names[] = {"DoubleQuotes", "ReservedColumn", "Blanks",
                                        "Backslashes", "Plain"};
    return names[info.index];
}

} // namespace

class TableListsInsert : public TableListsWindow, public ::testing::WithParamInterface<NamePair>
{
};

TEST_P(TableListsInsert, DoubleClicksInsertNamesThatASelectTypedAroundThemCanUse)
{
    const NamePair &c = GetParam();
    TfrmCorvanemain &w = startWithLists(Schema);
    // The memo of the third tab, made current so that it receives the insertions.
    TMemo &memo = *w.mmoSQLStatement[2];
    w.pgctrlSQL->setCurrentIndex(2);
    memo.SetText("SELECT 'found' FROM ");
    // A known text, so the test can check afterwards that the insertion left the clipboard as it
    // was.
    QGuiApplication::clipboard()->setText("former");

    TypeAtEnd(memo, "");
    // Ctrl makes the table double-click insert the name instead of opening the table.
    DoubleClickRow(*w.lbTables, RowOf(*w.lbTables, c.table), Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), QString("SELECT 'found' FROM ") + c.tableText + " ");
    // The Ctrl double-click must leave the entry selected, so its columns fill the fields list for
    // the next step.
    ASSERT_EQ(SelectedRow(*w.lbTables), RowOf(*w.lbTables, c.table));

    TypeAtEnd(memo, "WHERE ");
    // Column double-clicks insert without Ctrl.
    DoubleClickRow(*w.lbFields, RowOf(*w.lbFields, c.column));
    TypeAtEnd(memo, "= 'hit'");
    EXPECT_EQ(memo.Text(),
              QString("SELECT 'found' FROM ") + c.tableText + " WHERE " + c.columnText +
                  " = 'hit'");
    // Only one 'hit' row matches, so a single 'found' shows both names reached the intended table
    // and column.
    EXPECT_EQ(RunOnFile(databasePath(), memo.Text()), QStringList({"found"}));

    EXPECT_EQ(QGuiApplication::clipboard()->text(), "former");
    EXPECT_EQ(w.MainViewState.SavedClipboardText, "former");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, TableListsInsert,
    ::testing::Values(NamePair{"a\"b", "x\"y", "\"a\"\"b\"", "\"x\"\"y\""},
                      NamePair{"Order Details", "from", "\"Order Details\"", "\"from\""},
                      NamePair{"Order Details", "unit price", "\"Order Details\"",
                               "\"unit price\""},
                      NamePair{"a\\b", "c\\d", "\"a\\b\"", "\"c\\d\""},
                      NamePair{"plain", "v", "plain", "v"}),
    CaseName);

TEST_F(TableListsWindow, OnlyCtrlMakesATableDoubleClickInsertWhileItCountsNotForColumns)
{
    TfrmCorvanemain &w = startWithLists(Schema);
    // Tab 8 shows mmoSQLRepos, which receives the insertions here.
    TMemo &memo = *w.mmoSQLRepos;
    w.pgctrlSQL->setCurrentIndex(8);
    memo.SetText("");
    QGuiApplication::clipboard()->setText("former");

    // Without Ctrl the table opens in the grid: nothing reaches the memo or
    // the clipboard.
    const int orderDetails = RowOf(*w.lbTables, "Order Details");
    DoubleClickRow(*w.lbTables, orderDetails);
    EXPECT_EQ(memo.Text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "former");

    // Ctrl on the entry the first click left selected must not deselect it.
    DoubleClickRow(*w.lbTables, orderDetails, Qt::ControlModifier);
    // The table name, quoted, with its trailing space.
    EXPECT_EQ(memo.Text(), "\"Order Details\" ");
    EXPECT_EQ(SelectedRow(*w.lbTables), orderDetails);
    ASSERT_EQ(Entries(*w.lbFields), QStringList({"unit price", "from"}));

    // Ctrl released before the next double-click: the table opens again.
    QTest::keyClick(w.lbTables, Qt::Key_Control, Qt::ControlModifier);
    // Without Ctrl the table opens again, and the memo keeps its text.
    DoubleClickRow(*w.lbTables, orderDetails);
    EXPECT_EQ(memo.Text(), "\"Order Details\" ");

    // Columns insert with or without Ctrl, so both double-clicks add "from".
    DoubleClickRow(*w.lbFields, 1, Qt::ControlModifier);
    DoubleClickRow(*w.lbFields, 1);
    EXPECT_EQ(memo.Text(), "\"Order Details\" \"from\" \"from\" ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "former");
}

TEST_F(TableListsWindow, ADoubleClickWithNothingSelectedTouchesNeitherMemoNorClipboard)
{
    TfrmCorvanemain &w = startWithLists(Schema);
    w.pgctrlSQL->setCurrentIndex(0);
    w.mmoSQLStatement[0]->SetText("x");
    FakeClipboard clipboard;
    ClipboardOverride installed(clipboard);

    // Nothing is selected in the fields list, so its handler has nothing to insert.
    ASSERT_EQ(SelectedRow(*w.lbFields), -1);
    // Both handlers are called directly; the table selection is cleared before the second one.
    w.lbFieldsDblClick();
    w.lbTables->clearSelection();
    w.lbTablesDblClick();
    // An empty log shows that neither handler touched the clipboard.
    EXPECT_TRUE(clipboard.log.isEmpty()) << clipboard.log.join(",").toStdString();
    EXPECT_EQ(w.mmoSQLStatement[0]->Text(), "x");
}

TEST_F(TableListsWindow, AClipboardThatCannotBeReadEndsTheInsertionInTheStandardBox)
{
    TfrmCorvanemain &w = startWithLists(Schema);
    w.pgctrlSQL->setCurrentIndex(0);
    w.mmoSQLStatement[0]->SetText("x");
    w.MainViewState.SavedClipboardText = "kept";
    FakeClipboard clipboard;
    clipboard.setText("held elsewhere");
    // Reading the clipboard fails, so its text cannot be saved before the insertion.
    clipboard.failOn = "ReadText";
    ClipboardOverride installed(clipboard);

    DoubleClickRow(*w.lbFields, 0);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::ShowException);
    EXPECT_EQ(dialogs.shown[0].text, "Cannot open clipboard: Access is denied");
    // The memo, the saved text and the clipboard all stay as they were.
    EXPECT_EQ(w.mmoSQLStatement[0]->Text(), "x");
    EXPECT_EQ(w.MainViewState.SavedClipboardText, "kept");
    EXPECT_EQ(clipboard.text, "held elsewhere");
}
