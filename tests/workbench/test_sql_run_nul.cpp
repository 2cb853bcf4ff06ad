// An SQL file with a NUL character in it (padding of another tool, or a
// UTF-16 file without a byte-order mark, read as 8-bit text), loaded into a
// tab and run: the run ends with a box or rows, and the window goes on.
#include "test_sql_run_fixture.h"

#include "dataview/test_table_view_support.h"
#include "support/TextBytes.h"
#include "support/WatchedChild.h"

#include "platform/db/DataSet.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"
#include "workbench/SqlTabNames.h"

#include <QTest>

#include <ostream>
#include <string>

namespace {

template <size_t N> QByteArray Bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QString Nul(int line)
{
    return QStringLiteral("SQL text holds a NUL character at line %1: "
                          "the engine reads no further.")
        .arg(line);
}

const QString NoRows = QStringLiteral("SQL statement without rows display.");

struct NulFile
{
    const char *name;
    QByteArray bytes;
    bool inTransaction; // the user's transaction holds a row of t when the file runs
    QString box;        // the one box the run ends with; empty: the rows show
    QString rows;       // a of t in the file afterwards, read by another connection
};

void PrintTo(const NulFile &c, std::ostream *os)
{
    *os << c.name;
}

const NulFile Files[] = {
    {"PaddedAfterAnInsert", Bytes("INSERT INTO t(a) VALUES ('pad');\r\n\0\0"), false, NoRows,
     "one,two,pad"},
    {"Utf16BigEndian", Utf16Bytes("INSERT INTO t(a) VALUES ('x');\r\n", true), false,
     "SQL error:\r\n" + Nul(1), "one,two"},
    {"Utf16LittleEndianFirstLineEmpty",
     Utf16Bytes("\r\nINSERT INTO t(a) VALUES ('x');\r\n", false),
     false, "SQL error:\r\n" + Nul(2), "one,two"},
    {"RowsBeforeTheNul", Bytes("SELECT a FROM t ORDER BY id;\0SELECT 2;"), false, QString(),
     "one,two"},
    {"NulFirstInsideATransaction", Bytes("\0INSERT INTO t(a) VALUES ('x');"), true,
     "SQL script error:\r\n" + Nul(1) + "\r\n\r\nExecuting automatic RollBack", "one,two"},
};

class SqlRunNul : public SqlRunFixture, public ::testing::WithParamInterface<NulFile>
{
};

} // namespace

TEST_P(SqlRunNul, ALoadedFileRunsToABoxOrRowsAndTheWindowGoesOn)
{
    // The fault spins inside the run for ever: only a child can be stopped.
    if (!InWatchedChild()) {
        EXPECT_TRUE(CurrentTestPassesInAChild(30000));
        return;
    }
    const NulFile &c = GetParam();
    TfrmCorvanemain &w = win();
    if (c.inTransaction) {
        runSql("BEGIN TRANSACTION;");
        runSql("INSERT INTO t(a) VALUES ('in');");
    }
    folder.write("file.sql", c.bytes);
    typeSql(0, "held before");
    dialogs.clear();
    dialogs.files = {folder.file("file.sql")};
    click("mnuSQLload");
    ASSERT_TRUE(w.mmoSQLStatement[0]->Text().contains(QChar(0)));

    click("btnExecSQL");

    if (c.box.isEmpty()) {
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
        ASSERT_TRUE(w.LiteQuery1->Active());
        EXPECT_EQ(w.GridDataSet(), w.LiteQuery1);
        EXPECT_EQ(w.LiteQuery1->RecordCount(), 2);
        EXPECT_EQ(w.LiteQuery1->Field(0)->FieldName(), "a");
    } else {
        EXPECT_EQ(dialogs.texts(), QStringList{c.box});
        EXPECT_FALSE(w.LiteQuery1->Active());
    }
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(SecondConnection(w.LiteConnection1->Database())
                  .text("SELECT group_concat(a) FROM (SELECT a FROM t ORDER BY id)"),
              c.rows);

    // The window still takes keys and closes, keeping the tab's text.
    QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
    EXPECT_TRUE(Close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(
        QFile::exists(programFolder() + "SQLtabs/" + SQLTabFileName("SQLite-Corvanedb", 0)));
}

INSTANTIATE_TEST_SUITE_P(SqlRun, SqlRunNul, ::testing::ValuesIn(Files),
                         [](const ::testing::TestParamInfo<NulFile> &info) {
                             return std::string(info.param.name);
                         });
