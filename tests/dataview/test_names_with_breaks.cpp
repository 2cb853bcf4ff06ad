#include "test_table_lists_support.h"

#include "../workbench/FakeClipboard.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"
#include "workbench/SqlTabNames.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTabWidget>

namespace {

struct ClipboardOverride
{
    explicit ClipboardOverride(ClipboardService &service) { SetClipboard(&service); }
    ~ClipboardOverride() { SetClipboard(nullptr); }
};

struct BreakKind
{
    const char *name;
    const char *chars;
};

void PrintTo(const BreakKind &kind, std::ostream *os)
{
    *os << kind.name;
}

class NamesWithBreaks : public TableListsWindow, public ::testing::WithParamInterface<BreakKind>
{
protected:
    // The first column of every row, read on a connection of its own.
    QStringList valuesOnFile(const QString &sql)
    {
        sqlite3 *db = nullptr;
        QStringList values;
        EXPECT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
            values << QString("error: ") + sqlite3_errmsg(db);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            values << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return values;
    }

    QString named(const char *before, const char *after) const
    {
        return QString::fromLatin1(before) + QString::fromLatin1(GetParam().chars) +
               QString::fromLatin1(after);
    }
};

void TypeAtEnd(TMemo &memo, const QString &text)
{
    memo.moveCursor(QTextCursor::End);
    memo.SetSelText(text);
}

} // namespace

// A database made elsewhere with a table and a column whose names hold a line
// break. Made CR LF on its way to the engine, a name would name nothing: the
// query would show the name as a text constant, and the schema of the table
// would not be found.
TEST_P(NamesWithBreaks, ReachTheEngineFromTheListsTheTableViewAndTheSchema)
{
    const QString table = named("t", "x");
    const QString column = named("a", "b");
    const QString create = "CREATE TABLE \"" + table + "\"(\"" + column + "\" TEXT)";
    execOnFile((create + ";INSERT INTO \"" + table + "\" VALUES ('value');").toUtf8());
    TfrmCorvanemain &w = startWithLists(nullptr);
    ASSERT_EQ(Entries(*w.lbTables), QStringList({table}));
    ASSERT_EQ(Entries(*w.lbFields), QStringList({column}));
    FakeClipboard clipboard;
    clipboard.setText("former");
    ClipboardOverride installed(clipboard);

    // The caret after "SELECT " in SQL1; the column, then the table inserted.
    w.pgctrlSQL->setCurrentIndex(0);
    TMemo &memo = *w.mmoSQLStatement[0];
    memo.SetText("SELECT ");
    TypeAtEnd(memo, "");
    DoubleClickRow(*w.lbFields, 0);
    TypeAtEnd(memo, "FROM ");
    DoubleClickRow(*w.lbTables, 0, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "SELECT \"" + column + "\" FROM \"" + table + "\" ");
    EXPECT_EQ(clipboard.text, "former");

    click("btnExecSQL");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    ASSERT_EQ(w.GridDataSet(), w.LiteQuery1);
    ASSERT_TRUE(w.LiteQuery1->Active());
    ASSERT_EQ(w.LiteQuery1->FieldCount(), 1);
    EXPECT_EQ(w.LiteQuery1->Field(0)->FieldName(), column);
    EXPECT_EQ(w.LiteQuery1->Field(0)->AsString(), "value");
    EXPECT_EQ(w.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), column);

    // The table view writes an edit back, then the schema of the table it shows.
    DoubleClickRow(*w.lbTables, 0);
    ASSERT_EQ(w.GridDataSet(), w.LiteTable1);
    ASSERT_TRUE(w.LiteTable1->Active());
    EXPECT_EQ(w.LiteTable1->RecordCount(), 1);
    EXPECT_EQ(w.LiteTable1->Field(0)->AsString(), "value");
    w.LiteTable1->Edit();
    w.LiteTable1->Field(0)->SetAsString("edited");
    w.LiteTable1->Post();
    emit w.mnuTables->aboutToShow();
    click("mnuTableSchema");
    ASSERT_EQ(dialogs.shown.size(), 1);
    const QString heading = "Current table [\"" + table + "\"] schema:";
    EXPECT_EQ(dialogs.last().text, heading + "\r\n" + QString(27, '=') + "\r\n" + create);
    EXPECT_FALSE(w.LiteQuerySys->Active());
    EXPECT_EQ(valuesOnFile("SELECT \"" + column + "\" FROM \"" + table + "\""),
              QStringList({"edited"}));

    // The tab file keeps the name's bytes as the memo holds them.
    ASSERT_TRUE(Close());
    QFile file(programFolder() + "SQLtabs/" + SQLTabFileName("SQLite-Corvanedb", 0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") +
                                  ("SELECT \"" + column + "\" FROM \"" + table + "\" ").toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Breaks, NamesWithBreaks,
                         ::testing::Values(BreakKind{"Lf", "\n"}, BreakKind{"Cr", "\r"},
                                           BreakKind{"CrLf", "\r\n"}),
                         [](const auto &info) { return std::string(info.param.name); });
