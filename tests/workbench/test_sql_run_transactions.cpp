// Transactions the user's SQL opens: the COMMIT and ROLLBACK buttons, the
// automatic rollback, and re-reading the result (refresh, F5, insert, post).
#include "test_sql_run_fixture.h"

#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/HandlerGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QToolButton>
#include <QToolTip>

#include <functional>

using SqlRunTransactions = SqlRunFixture;

namespace {

// The notice the run shows for a statement that returns no rows, including BEGIN and a typed
// COMMIT.
const QString NoRows = QStringLiteral("SQL statement without rows display.");
// The warning that both the navigator's refresh and F5 show while a transaction is open.
const QString RefreshRefusal = QStringLiteral("Unterminated Transaction.\r\nRefresh aborted.");

void PressF5(TfrmCorvanemain &w)
{
    // The key goes straight to the form's key handler, and Guarded wraps the call the same way as
    // the post in the after-post test.
    Guarded([&w] {
        int key = Qt::Key_F5;
        w.FormKeyDown(key, Qt::NoModifier);
    });
}

} // namespace

TEST_F(SqlRunTransactions, BeginEnablesBothButtonsWithTheNotice)
{
    // BEGIN gives no rows, so the notice is its only box; the same run must also switch both
    // transaction buttons on.
    runSql("BEGIN TRANSACTION;");
    EXPECT_EQ(dialogs.texts(), QStringList{NoRows});
    EXPECT_TRUE(inTransaction());
    EXPECT_TRUE(win().btnCommit->isEnabled());
    EXPECT_TRUE(win().btnRollBack->isEnabled());
}

TEST_F(SqlRunTransactions, AFailureInsideBeepsReportsAndRollsBackAfterTheBox)
{
    TfrmCorvanemain &w = win();
    runSql("BEGIN TRANSACTION;");
    runSql("INSERT INTO t(a) VALUES ('three')");
    // Three rows inside the transaction: the two seeded rows plus the insert, which the rollback
    // must later remove.
    ASSERT_EQ(scalar("SELECT count(*) FROM t"), 3);
    dialogs.clear();

    bool buttonsOffAtBox = false, stillInTransactionAtBox = false;
    // Runs while the error box is up, recording the state at that moment to pin the order: first
    // the buttons go off, then the box shows, then the rollback runs.
    dialogs.onBox = [&](const RecordingDialogs::Shown &) {
        buttonsOffAtBox = !w.btnCommit->isEnabled() && !w.btnRollBack->isEnabled();
        stillInTransactionAtBox = inTransaction();
    };
    runSql("INSERT INTO nosuch VALUES (1)");
    // Reset so no later box calls a lambda that captures this test's locals.
    dialogs.onBox = nullptr;

    EXPECT_EQ(dialogs.beeps, 1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    const QString text = dialogs.last().text;
    EXPECT_TRUE(text.startsWith("SQL script error:\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("no such table: nosuch"));
    EXPECT_TRUE(text.endsWith("\r\n\r\nExecuting automatic RollBack"));
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_TRUE(buttonsOffAtBox);
    EXPECT_TRUE(stillInTransactionAtBox) << "the rollback comes after the box";
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), 2) << "the row inserted since BEGIN is gone";
    EXPECT_FALSE(w.btnCommit->isEnabled());
    EXPECT_FALSE(w.btnRollBack->isEnabled());
    // The failed statement leaves no open result.
    EXPECT_FALSE(w.LiteQuery1->Active());
}

TEST_F(SqlRunTransactions, ATableCreatedInTheFailedTransactionLeavesTheList)
{
    ASSERT_TRUE(tablesListShowsT());
    runSql("BEGIN TRANSACTION;");
    // Running BEGIN is expected to refill the table list, so t is still listed.
    EXPECT_TRUE(listedTables().contains("t")) << "BEGIN refreshes the list";
    runSql("CREATE TABLE intx(a)");
    EXPECT_TRUE(listedTables().contains("intx"));
    runSql("INSERT INTO nosuch VALUES (1)");
    // The automatic rollback after the failure undoes the CREATE, and the list is expected to drop
    // intx.
    EXPECT_FALSE(listedTables().contains("intx"));
}

struct ButtonCase
{
    const char *button;
    // Rows in t after the button: 3 when the insert is committed, 2 when it is rolled back.
    qint64 rowsAfter;
};

class SqlRunButtons : public SqlRunFixture, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(SqlRunButtons, EndTheTransactionAndSwitchThemselvesOff)
{
    runSql("BEGIN TRANSACTION;");
    runSql("INSERT INTO t(a) VALUES ('three')");
    dialogs.clear();
    click(GetParam().button);
    // Neither button shows a box of its own.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), GetParam().rowsAfter);
    EXPECT_FALSE(win().btnCommit->isEnabled());
    EXPECT_FALSE(win().btnRollBack->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(SqlRun, SqlRunButtons,
                         ::testing::Values(ButtonCase{"btnCommit", 3},
                                           ButtonCase{"btnRollBack", 2}));

TEST_F(SqlRunTransactions, ATypedCommitEndsTheTransactionAndSwitchesTheButtonsOff)
{
    runSql("BEGIN TRANSACTION;");
    runSql("INSERT INTO t(a) VALUES ('three')");
    dialogs.clear();
    runSql("COMMIT;");
    EXPECT_EQ(dialogs.texts(), QStringList{NoRows});
    EXPECT_FALSE(inTransaction());
    EXPECT_FALSE(win().btnCommit->isEnabled());
    EXPECT_FALSE(win().btnRollBack->isEnabled());
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), 3);
}

TEST_F(SqlRunTransactions, ARefusedCommitKeepsTheTransactionAndTheButtons)
{
    // The deferred foreign key lets an orphan row in c wait until commit; the test expects the
    // commit itself to fail on it.
    exec("CREATE TABLE p(id INTEGER PRIMARY KEY);"
         "CREATE TABLE c(pid REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED);");
    runSql("BEGIN TRANSACTION;");
    runSql("INSERT INTO c VALUES (7)");
    dialogs.clear();
    click("btnCommit");
    // The commit error comes as a shown exception, and the transaction stays open with both
    // buttons still on.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_TRUE(dialogs.last().text.contains("FOREIGN KEY constraint failed"))
        << dialogs.last().text.toStdString();
    EXPECT_TRUE(inTransaction());
    EXPECT_TRUE(win().btnCommit->isEnabled());
    EXPECT_TRUE(win().btnRollBack->isEnabled());
    // Rolling back ends the transaction the refused commit left open.
    click("btnRollBack");
    EXPECT_FALSE(inTransaction());
}

TEST_F(SqlRunTransactions, HintsShowOnlyWhileTheButtonsAreOn)
{
    TfrmCorvanemain &w = win();
    // A tip hides only after a delay: a placeholder tip is replaced at once
    // when the button's hint shows, and stays when the hint is held back.
    auto hover = [](QToolButton *b) {
        const QPoint at = b->mapToGlobal(QPoint(2, 2));
        // A placeholder tip is shown first; if the hover still reads "-", the button gave no hint
        // and an empty string is returned.
        QToolTip::showText(at, QStringLiteral("-"), b);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(b, &enter);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), at);
        QApplication::sendEvent(b, &help);
        return QToolTip::text() == QLatin1String("-") ? QString() : QToolTip::text();
    };
    // Outside a transaction the buttons are disabled and give no hint.
    EXPECT_EQ(hover(w.btnCommit), "") << "no hint at start";

    runSql("BEGIN TRANSACTION;");
    runSql("SELECT a FROM t");
    ASSERT_TRUE(w.btnCommit->isEnabled());
    EXPECT_EQ(hover(w.btnCommit), "Database is in TRANSACTION mode - COMMIT updates ?");
    EXPECT_EQ(hover(w.btnRollBack), "Database is in TRANSACTION mode - ROLLBACK updates ?");

    click("btnRollBack");
    EXPECT_EQ(hover(w.btnRollBack), "");
    EXPECT_EQ(hover(w.btnCommit), "");
}

TEST_F(SqlRunTransactions, RefreshAndF5InsideATransactionAreRefusedAndKeepTheRows)
{
    runSql("BEGIN TRANSACTION;");
    runSql("SELECT a FROM t");
    ASSERT_TRUE(refreshShown());
    // The row is added on the window's own connection, so any re-read would count 3 rows; a count
    // of 2 proves the result was left alone.
    exec("INSERT INTO t(a) VALUES ('three')");
    for (int way = 0; way < 2; ++way) {
        dialogs.clear();
        // The first pass uses the navigator's refresh button and the second uses F5; each must
        // show the same single warning.
        way == 0 ? clickNavigator("nbRefresh") : PressF5(win());
        ASSERT_EQ(dialogs.shown.size(), 1) << way;
        EXPECT_EQ(dialogs.last().text, RefreshRefusal);
        EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtWarning);
        ASSERT_TRUE(win().LiteQuery1->Active());
        EXPECT_EQ(win().LiteQuery1->RecordCount(), 2);
    }
}

TEST_F(SqlRunTransactions, RefreshOutsideATransactionReadsTheRowsAgain)
{
    runSql("SELECT a FROM t");
    // Outside a transaction the same refresh re-reads the rows and picks up the third row without
    // a box.
    exec("INSERT INTO t(a) VALUES ('three')");
    clickNavigator("nbRefresh");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(win().LiteQuery1->RecordCount(), 3);
}

TEST_F(SqlRunTransactions, InsertingIntoALiveResultInsideATransactionWarnsThenInserts)
{
    win().chkReqLive->setChecked(true);
    runSql("BEGIN TRANSACTION;");
    runSql("SELECT id, a FROM t");
    ASSERT_FALSE(win().LiteQuery1->ReadOnly());
    dialogs.clear();
    clickNavigator("nbInsert");
    // Two boxes are expected: the refusal warning, then an error that the refresh failed, and yet
    // the dataset still enters insert state.
    EXPECT_EQ(dialogs.texts(),
              (QStringList{RefreshRefusal, "Could not refresh.\r\nOperation aborted"}));
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(win().LiteQuery1->State(), TDataSetState::dsInsert);
    // Leaves insert state so teardown finds no pending row.
    win().LiteQuery1->Cancel();
}

TEST_F(SqlRunTransactions, ARefreshNeverRunsAChangingStatementAgain)
{
    // In small letters the run does not count it as changing, so the refresh
    // button shows; the re-read must still refuse to insert a second time.
    runSql("insert into t(a) values ('new') returning id, a");
    ASSERT_TRUE(win().LiteQuery1->Active());
    ASSERT_TRUE(refreshShown());
    ASSERT_EQ(scalar("SELECT count(*) FROM t"), 3);
    dialogs.clear();

    clickNavigator("nbRefresh");
    // The refresh shows an exception saying the statement changes the database, and the row count
    // stays 3, so nothing ran twice.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_TRUE(dialogs.last().text.contains("changes the database"))
        << dialogs.last().text.toStdString();
    PressF5(win());
    // F5 shows no second box and leaves the row count unchanged.
    EXPECT_EQ(dialogs.shown.size(), 1) << "F5 tests the text in capitals and leaves it alone";
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), 3);
}

struct PostCase
{
    const char *sql;
    // Whether the navigator's refresh button should be shown after the post.
    bool refreshAfterPost;
};

class SqlRunAfterPost : public SqlRunFixture, public ::testing::WithParamInterface<PostCase>
{
};

TEST_P(SqlRunAfterPost, ClassifiesTheQueryTextInCapitals)
{
    TfrmCorvanemain &w = win();
    w.chkReqLive->setChecked(true);
    runSql(QString::fromUtf8(GetParam().sql));
    ASSERT_FALSE(w.LiteQuery1->ReadOnly());
    // The button is first set to the opposite of the expected state, so the check after the post
    // proves the post itself set it.
    GetParam().refreshAfterPost ? w.HideNavigatorRefresh() : w.ShowNavigatorRefresh();
    Guarded([&w] {
        w.LiteQuery1->Edit();
        w.LiteQuery1->Field(1)->SetAsString("z");
        w.LiteQuery1->Post();
    });
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(refreshShown(), GetParam().refreshAfterPost);
}

INSTANTIATE_TEST_SUITE_P(SqlRun, SqlRunAfterPost,
                         ::testing::Values(PostCase{"SELECT id, a FROM t", true},
                                           PostCase{"SELECT id, last_update FROM t", false}));
