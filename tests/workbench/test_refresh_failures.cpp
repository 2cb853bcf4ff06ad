// A re-read of the query's result that fails because another program changed
// the table: the failure's message is shown, and the grid keeps the rows,
// the position and the record label it had.
#include "test_sql_run_fixture.h"

#include "platform/db/DBGrid.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

namespace {

// Another program's connection to the window's database file: this one's
// prepared schema does not know yet what it changes.
void ChangeFromAnotherConnection(TfrmCorvanemain &w, const QString &sql)
{
    // This is a second connection, local to this function, on the window's file. The change
    // therefore lands behind the window's own connection, whose prepared statements still expect
    // the old schema.
    TLiteConnection other;
    other.SetDatabase(w.LiteConnection1->Database());
    other.Open();
    other.ExecSQL(sql);
}

// trigger picks the input path that re-reads the result. kind names the dialog routine that must
// show message. insertGoesOn says whether the query stays in insert state after the failed
// refresh.
struct FailureCase
{
    const char *name;
    const char *select;
    const char *change;
    const char *trigger; // "F5", a navigator button or a menu item
    QString message;
    RecordingDialogs::Kind kind;
    bool insertGoesOn;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefreshFailures : public SqlRunFixture, public ::testing::WithParamInterface<FailureCase>
{
};

} // namespace

TEST_P(RefreshFailures, ShowTheMessageAndLeaveTheGridAsItWas)
{
    const FailureCase &c = GetParam();
    TfrmCorvanemain &w = win();
    // The third row gives the result a middle row, so a kept position can be told from a reset to
    // the first or last row.
    exec("INSERT INTO t(a, last_update) VALUES ('three', 'z')");
    w.chkReqLive->setChecked(true);
    runSql(c.select);
    ASSERT_EQ(w.LiteQuery1->RecordCount(), 3);
    ASSERT_TRUE(refreshShown());
    // RecNo is 1-based: 2 is the middle row, "two", and the grid's row 1.
    w.LiteQuery1->SetRecNo(2);
    // Memo cells show "(MEMO)": their values are what the editor gets.
    QAbstractItemModel *model = w.DBGrid1->model();
    ASSERT_EQ(w.lblRecord->text(), "2/3");
    ChangeFromAnotherConnection(w, c.change);
    // Only the dialog raised by the trigger below should count, not any from the setup.
    dialogs.clear();

    // F5 goes to the first SQL memo after it takes focus. Names starting with "nb" are navigator
    // buttons. Any other name is clicked as a widget or menu item.
    if (QString(c.trigger) == "F5") {
        w.mmoSQLStatement[0]->setFocus();
        QTest::keyClick(w.mmoSQLStatement[0], Qt::Key_F5);
    } else if (QString(c.trigger).startsWith("nb")) {
        clickNavigator(c.trigger);
    } else {
        click(c.trigger);
    }

    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().kind, c.kind);
    EXPECT_EQ(dialogs.last().text, c.message);
    ASSERT_TRUE(w.LiteQuery1->Active());
    if (c.insertGoesOn) {
        // The new row stands at the cursor among the rows read before.
        EXPECT_EQ(w.LiteQuery1->State(), TDataSetState::dsInsert);
        EXPECT_EQ(w.LiteQuery1->RecordCount(), 4);
        // Rows 0, 2 and 3 keep one, two and three, so the blank row is model row 1 at RecNo 2.
        EXPECT_EQ(w.LiteQuery1->RecNo(), 2);
        EXPECT_EQ(w.lblRecord->text(), "2/4");
        EXPECT_EQ(model->rowCount(), 4);
        EXPECT_EQ(model->data(model->index(0, 1), Qt::EditRole).toString(), "one");
        EXPECT_EQ(model->data(model->index(2, 1), Qt::EditRole).toString(), "two");
        EXPECT_EQ(model->data(model->index(3, 1), Qt::EditRole).toString(), "three");
        // Drops the pending row, which leaves the query in browse state.
        w.LiteQuery1->Cancel();
    } else {
        EXPECT_EQ(w.LiteQuery1->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(w.LiteQuery1->RecordCount(), 3);
        EXPECT_EQ(w.LiteQuery1->RecNo(), 2);
        EXPECT_EQ(w.lblRecord->text(), "2/3");
        // The grid index is 0-based, so row 1 matches RecNo 2.
        EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
        ASSERT_EQ(model->rowCount(), 3);
        EXPECT_EQ(model->data(model->index(1, 1), Qt::EditRole).toString(), "two");
        EXPECT_EQ(w.LiteQuery1->FieldByName("a")->AsString(), "two");
    }
}

// Only the insert case reports through MessageDlg with the "Could not refresh." prefix. The others
// pass the engine's message straight to ShowException. Each case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshFailures,
    ::testing::Values(FailureCase{"F5OnADroppedTable", "SELECT id, a FROM t", "DROP TABLE t", "F5",
                                  "no such table: t", RecordingDialogs::Kind::ShowException, false},
                      FailureCase{"F5OnARenamedColumn", "SELECT id, a FROM t",
                                  "ALTER TABLE t RENAME COLUMN a TO b", "F5", "no such column: a",
                                  RecordingDialogs::Kind::ShowException, false},
                      FailureCase{"NavigatorRefreshOnADroppedTable", "SELECT * FROM t",
                                  "DROP TABLE t", "nbRefresh", "no such table: t",
                                  RecordingDialogs::Kind::ShowException, false},
                      FailureCase{"MemoDisplayItemOnADroppedTable", "SELECT id, a FROM t",
                                  "DROP TABLE t", "mnuMemoDisplLead", "no such table: t",
                                  RecordingDialogs::Kind::ShowException, false},
                      FailureCase{"InsertIntoALiveResultOfADroppedTable", "SELECT id, a FROM t",
                                  "DROP TABLE t", "nbInsert",
                                  "Could not refresh.\r\nno such table: t",
                                  RecordingDialogs::Kind::MessageDlg, true}),
    [](const auto &info) { return std::string(info.param.name); });
