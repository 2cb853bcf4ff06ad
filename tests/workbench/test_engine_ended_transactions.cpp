// A statement that fails inside the user's transaction after the engine has
// rolled the whole transaction back by itself: the run still takes the
// automatic rollback's way, whose rollback then has nothing left to do. A
// script that ends the transaction itself before the failing statement takes
// the plain failure's way: nothing is rolled back, and no box says so.
#include "test_sql_run_fixture.h"

#include "dataview/test_table_view_support.h"
#include "support/FileSizeLimit.h"

#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <ostream>
#include <string>

namespace {

enum class Way { Click, ClickOnAFullDisk, ClickThenEsc };

struct EndedCase
{
    const char *name;
    const char *failing; // runs inside the transaction
    const char *message; // the engine's text
    Way way;
};

void PrintTo(const EndedCase &c, std::ostream *os)
{
    *os << c.name;
}

// Five megabytes: more than the engine keeps in memory, so it writes while
// the statement runs.
const char BigInsert[] = "WITH RECURSIVE s(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM s"
                         " WHERE i < 5000)\r\nINSERT INTO u(x) SELECT randomblob(1000) FROM s;";

// Rows that come slowly (each one counts to 20,000): seconds of writing,
// ended by Esc long before.
const char SlowInsert[] =
    "WITH RECURSIVE c(x) AS (SELECT 3 UNION ALL SELECT x + 1 FROM c WHERE x < 2000)\r\n"
    "INSERT INTO u(x) SELECT x * 1000000 + (WITH RECURSIVE d(y) AS (SELECT x UNION ALL"
    " SELECT y + 1 FROM d WHERE y < x + 20000) SELECT count(*) FROM d) FROM c;";

const EndedCase Cases[] = {
    {"OrRollback", "INSERT OR ROLLBACK INTO u VALUES(1);", "UNIQUE constraint failed: u.x",
     Way::Click},
    {"RaiseRollbackInATrigger", "INSERT INTO u VALUES(2);", "two is refused", Way::Click},
    {"FullDisk", BigInsert, "disk I/O error", Way::ClickOnAFullDisk},
    {"EscDuringALongWrite", SlowInsert, "interrupted", Way::ClickThenEsc},
};

// Presses Esc once the status bar shows that the run goes on for long, from
// a timer that only the run's own event processing lets fire.
class EscDuringTheRun : public QObject
{
public:
    explicit EscDuringTheRun(TfrmCorvanemain &w) : m_window(w)
    {
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(10);
    }

    bool pressed = false;

private:
    void look()
    {
        if (!m_window.StatusBar1->PanelText(spDatabase).endsWith(" rows read, Esc interrupts ]"))
            return;
        QTest::keyClick(m_window.focusWidget() ? m_window.focusWidget() : &m_window,
                        Qt::Key_Escape);
        pressed = true;
        m_timer.stop();
    }

    TfrmCorvanemain &m_window;
    QTimer m_timer;
};

class EngineEndedTransaction : public SqlRunFixture, public ::testing::WithParamInterface<EndedCase>
{
protected:
    void SetUp() override
    {
        SqlRunFixture::SetUp();
        exec("CREATE TABLE u(x UNIQUE);"
             "CREATE TRIGGER refuse_two BEFORE INSERT ON u WHEN NEW.x = 2"
             " BEGIN SELECT RAISE(ROLLBACK, 'two is refused'); END;");
    }

    void runFailing(const EndedCase &c)
    {
        TfrmCorvanemain &w = win();
        typeSql(0, QString::fromUtf8(c.failing));
        switch (c.way) {
        case Way::Click:
            click("btnExecSQL");
            break;
        case Way::ClickOnAFullDisk: {
            // Room for what the log holds already, not for five megabytes more.
            const qint64 log = QFileInfo(w.LiteConnection1->Database() + "-wal").size();
            FileSizeLimit cap(rlim_t(log + 64 * 1024));
            click("btnExecSQL");
            break;
        }
        case Way::ClickThenEsc: {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            EscDuringTheRun esc(w);
            click("btnExecSQL");
            EXPECT_TRUE(esc.pressed);
            break;
        }
        }
    }
};

} // namespace

TEST_P(EngineEndedTransaction, TakesTheAutomaticRollBackWithoutASecondBox)
{
    TfrmCorvanemain &w = win();
    runSql("BEGIN TRANSACTION;");
    runSql("INSERT INTO u VALUES(1);");
    runSql("CREATE TABLE intx(a);");
    ASSERT_TRUE(w.btnCommit->isEnabled());
    ASSERT_TRUE(listedTables().contains("intx"));
    dialogs.clear();

    bool buttonsOffAtBox = false, listedAtBox = true;
    dialogs.onBox = [&](const RecordingDialogs::Shown &) {
        buttonsOffAtBox = !w.btnCommit->isEnabled() && !w.btnRollBack->isEnabled();
        listedAtBox = listedTables().contains("intx");
    };
    runFailing(GetParam());
    dialogs.onBox = nullptr;

    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::MessageDlg);
    EXPECT_EQ(dialogs.last().text.toStdString(), "SQL script error:\r\n" +
                                                     std::string(GetParam().message) +
                                                     "\r\n\r\nExecuting automatic RollBack");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(buttonsOffAtBox);
    EXPECT_FALSE(listedAtBox) << "the list is refreshed before the box";
    EXPECT_FALSE(w.btnCommit->isEnabled());
    EXPECT_FALSE(w.btnRollBack->isEnabled());
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_FALSE(inTransaction());
    EXPECT_FALSE(listedTables().contains("intx"));
    EXPECT_TRUE(listedTables().contains("u"));

    // The file holds nothing of the transaction.
    SecondConnection file(w.LiteConnection1->Database());
    EXPECT_EQ(file.text("SELECT count(*) FROM u"), "0");
    EXPECT_FALSE(file.tableExists("intx"));
    EXPECT_EQ(file.text("SELECT count(*) FROM t"), "2");
}

INSTANTIATE_TEST_SUITE_P(SqlRun, EngineEndedTransaction, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<EndedCase> &info) {
                             return std::string(info.param.name);
                         });

namespace {

struct ScriptCase
{
    const char *name;
    const char *script; // one run, inside the transaction that holds 'committed'
    QString box;
    int beeps;
    const char *keep; // v of keep in the file afterwards
};

void PrintTo(const ScriptCase &c, std::ostream *os)
{
    *os << c.name;
}

const QString Rollback = QStringLiteral("\r\n\r\nExecuting automatic RollBack");

const ScriptCase Scripts[] = {
    {"CommitThenAFailingPrepare", "COMMIT;\r\nINSERT INTO nosuch VALUES(1);",
     "SQL error:\r\nno such table: nosuch", 0, "committed"},
    {"CommitThenAFailingWrite", "COMMIT;\r\nINSERT INTO keep VALUES(NULL);",
     "SQL error:\r\nNOT NULL constraint failed: keep.v", 0, "committed"},
    {"RollbackThenAFailure", "ROLLBACK;\r\nINSERT INTO nosuch VALUES(1);",
     "SQL error:\r\nno such table: nosuch", 0, ""},
    {"CommitThenANewTransactionThatFails",
     "COMMIT;\r\nBEGIN TRANSACTION;\r\nINSERT INTO keep VALUES('lost');\r\n"
     "INSERT INTO nosuch VALUES(1);",
     "SQL script error:\r\nno such table: nosuch" + Rollback, 1, "committed"},
};

class ScriptEndedTransaction : public SqlRunFixture,
                               public ::testing::WithParamInterface<ScriptCase>
{
};

} // namespace

TEST_P(ScriptEndedTransaction, IsInsideOnlyWhereTheFailingStatementBegan)
{
    const ScriptCase &c = GetParam();
    TfrmCorvanemain &w = win();
    exec("CREATE TABLE keep(v NOT NULL)");
    runSql("BEGIN TRANSACTION;");
    runSql("INSERT INTO keep VALUES('committed');");
    ASSERT_TRUE(inTransaction());
    dialogs.clear();

    runSql(QString::fromUtf8(c.script));

    EXPECT_EQ(dialogs.texts(), QStringList{c.box});
    EXPECT_EQ(dialogs.beeps, c.beeps);
    EXPECT_FALSE(inTransaction());
    EXPECT_FALSE(w.btnCommit->isEnabled());
    EXPECT_FALSE(w.btnRollBack->isEnabled());
    SecondConnection file(w.LiteConnection1->Database());
    EXPECT_EQ(file.text("SELECT coalesce(group_concat(v), '') FROM keep"), c.keep);
}

INSTANTIATE_TEST_SUITE_P(SqlRun, ScriptEndedTransaction, ::testing::ValuesIn(Scripts),
                         [](const ::testing::TestParamInfo<ScriptCase> &info) {
                             return std::string(info.param.name);
                         });
