// A run that goes on for long: the window keeps painting and shows the rows
// read so far, Esc interrupts the run, which then fails as any failed run
// does, and no other input is acted on meanwhile.
#include "test_sql_run_fixture.h"

#include "platform/db/DBGrid.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// A key as the user types it: to the focused control of the window.
void PressKey(TfrmCorvanemain &w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, key, modifiers);
}

// Rows that come slowly (each one counts to 20,000), 2,000 of them: a run of
// seconds, that ends by itself should Esc never reach it.
QString SlowRows(const QString &count)
{
    return "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " + count +
           ")\r\nSELECT x, (WITH RECURSIVE d(y) AS (SELECT x UNION ALL SELECT y + 1 FROM d"
           " WHERE y < x + 20000) SELECT count(*) FROM d) AS n FROM c";
}

// Acts from inside the run, through a timer that only the run's own event
// processing lets fire: it reads the status bar at every turn and, once the
// rows read have grown, tries inputs that must not be acted on, then presses
// Esc (unless told not to). It also counts the paintings of the status
// panel, which only the run's repainting can bring about.
class DuringTheRun : public QObject
{
public:
    DuringTheRun(TfrmCorvanemain &w, std::function<void()> inputs, bool pressEsc = true)
        : m_window(w), m_inputs(std::move(inputs)), m_pressEsc(pressEsc)
    {
        m_progress.setPattern("^" + QRegularExpression::escape(w.MainViewState.StatusText) +
                              " \\[ (\\d+) rows read, Esc interrupts \\]$");
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(10);
        w.StatusBar1->Panel(spDatabase)->installEventFilter(this);
    }

    QList<qint64> rowsShown; // each new count the status bar showed
    int panelPaints = 0;
    bool escPressed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++panelPaints;
        return QObject::eventFilter(watched, event);
    }

private:
    void look()
    {
        const QRegularExpressionMatch m =
            m_progress.match(m_window.StatusBar1->PanelText(spDatabase));
        if (m.hasMatch() && (rowsShown.isEmpty() || rowsShown.last() != m.captured(1).toLongLong()))
            rowsShown.append(m.captured(1).toLongLong());
        if (rowsShown.size() < 2 || !m_inputs)
            return;
        m_inputs();
        m_inputs = nullptr;
        if (m_pressEsc) {
            PressKey(m_window, Qt::Key_Escape);
            escPressed = true;
            m_timer.stop();
        }
    }

    TfrmCorvanemain &m_window;
    std::function<void()> m_inputs;
    bool m_pressEsc;
    QRegularExpression m_progress;
    QTimer m_timer;
};

class LongRuns : public SqlRunFixture
{
protected:
    // Inputs of every kind while the run goes on. The box and the key would
    // change what expectInputsIgnored() checks; F5 and a second run would add
    // boxes of their own to the one that each test expects.
    void tryOtherInputs()
    {
        TfrmCorvanemain &w = win();
        QTest::mouseClick(w.chkMemoConv, Qt::LeftButton);
        PressKey(w, Qt::Key_W, Qt::ControlModifier);
        PressKey(w, Qt::Key_F5);
        QTest::mouseClick(w.btnExecSQL, Qt::LeftButton);
        m_closed = w.close();
    }

    void expectInputsIgnored()
    {
        TfrmCorvanemain &w = win();
        EXPECT_FALSE(w.chkMemoConv->isChecked());
        EXPECT_EQ(w.mmoSQLStatement[0]->WordWrap(), m_wordWrap);
        EXPECT_FALSE(m_closed);
        EXPECT_TRUE(w.isVisible());
        // After the run, input is handled again.
        QTest::mouseClick(w.chkMemoConv, Qt::LeftButton);
        EXPECT_TRUE(w.chkMemoConv->isChecked());
        w.chkMemoConv->setChecked(false);
    }

    // Runs `start` with the timer acting inside, pressing Esc or not.
    void runWatched(const std::function<void()> &start, bool pressEsc = true)
    {
        TfrmCorvanemain &w = win();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        m_wordWrap = w.mmoSQLStatement[0]->WordWrap();
        m_databaseText = panel(spDatabase);
        m_timeText = panel(spQueryTime);
        dialogs.clear();
        DuringTheRun during(
            w, [this] { tryOtherInputs(); }, pressEsc);
        start();
        m_rowsShown = during.rowsShown;
        m_panelPaints = during.panelPaints;
        m_escPressed = during.escPressed;
    }

    void expectRunShowedItsProgress()
    {
        EXPECT_TRUE(m_escPressed);
        EXPECT_GE(m_panelPaints, 2);
        ASSERT_GE(m_rowsShown.size(), 2);
        EXPECT_GT(m_rowsShown.first(), 0);
        for (int i = 1; i < m_rowsShown.size(); ++i)
            EXPECT_GT(m_rowsShown[i], m_rowsShown[i - 1]);
        // The engine never got to the end of the 2,000 rows.
        EXPECT_LT(m_rowsShown.last(), 2000);
    }

    bool m_wordWrap = false;
    bool m_closed = false;
    bool m_escPressed = false;
    int m_panelPaints = 0;
    QList<qint64> m_rowsShown;
    QString m_databaseText, m_timeText;
};

} // namespace

TEST_F(LongRuns, EscInterruptsOpenExecSqlWhichReportsTheEnginesMessage)
{
    TfrmCorvanemain &w = win();
    runSql("SELECT 1 AS earlier");
    typeSql(0, SlowRows("2000"));
    runWatched([this] { click("btnExecSQL"); });

    expectRunShowedItsProgress();
    EXPECT_EQ(dialogs.texts(), QStringList{"SQL error:\r\ninterrupted"});
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_FALSE(w.LiteQuery1->Active());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(panel(spDatabase), m_databaseText);
    EXPECT_EQ(panel(spQueryTime), m_timeText);
    EXPECT_EQ(panel(spView), "");
    expectInputsIgnored();
}

TEST_F(LongRuns, EscInsideATransactionTakesTheAutomaticRollBack)
{
    TfrmCorvanemain &w = win();
    exec("BEGIN; INSERT INTO t(a) VALUES ('three');");
    typeSql(0, SlowRows("2000"));
    runWatched([this] { click("btnExecSQL"); });

    expectRunShowedItsProgress();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"SQL script error:\r\ninterrupted\r\n\r\nExecuting automatic RollBack"});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), 2);
    EXPECT_FALSE(w.btnCommit->isEnabled());
    expectInputsIgnored();
}

TEST_F(LongRuns, EscInterruptsOpeningATableView)
{
    TfrmCorvanemain &w = win();
    exec("CREATE VIEW slow AS " + SlowRows("2000"));
    runWatched([&w] { w.OpenTableInGrid("slow"); });

    expectRunShowedItsProgress();
    EXPECT_EQ(dialogs.texts(), QStringList{"interrupted"});
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtError);
    EXPECT_FALSE(w.LiteTable1->Active());
    EXPECT_EQ(panel(spDatabase), m_databaseText);
    expectInputsIgnored();
}

TEST_F(LongRuns, EscInterruptsARefreshWhichReachesTheStandardErrorBox)
{
    TfrmCorvanemain &w = win();
    exec("CREATE TABLE size(n); INSERT INTO size VALUES (3);");
    runSql(SlowRows("(SELECT n FROM size)"));
    ASSERT_EQ(w.LiteQuery1->RecordCount(), 3);
    exec("UPDATE size SET n = 2000");
    runWatched([&w] { PressKey(w, Qt::Key_F5); });

    expectRunShowedItsProgress();
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_EQ(dialogs.last().text, "interrupted");
    // The grid and the query agree on what is left after the failed re-read.
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), w.LiteQuery1->RecordCount());
    EXPECT_LE(w.LiteQuery1->RecNo(), w.LiteQuery1->RecordCount());
    EXPECT_EQ(panel(spDatabase), m_databaseText);
    EXPECT_EQ(panel(spQueryTime), m_timeText);
    expectInputsIgnored();
}

TEST_F(LongRuns, ALongRunLeftToItsEndShowsItsRowsAndTimeAsAnyRun)
{
    TfrmCorvanemain &w = win();
    typeSql(0, SlowRows("300"));
    runWatched([this] { click("btnExecSQL"); }, false);

    EXPECT_FALSE(m_escPressed);
    ASSERT_GE(m_rowsShown.size(), 2);
    EXPECT_GE(m_panelPaints, 2);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    ASSERT_TRUE(w.LiteQuery1->Active());
    EXPECT_EQ(w.LiteQuery1->RecordCount(), 300);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 300);
    EXPECT_EQ(panel(spDatabase), w.MainViewState.StatusText + " [ > SQL < ]");
    EXPECT_EQ(panel(spView), "SQL View");
    // Rows were shown after a quarter second, so the run took at least that.
    const QRegularExpressionMatch time =
        QRegularExpression("^(\\d+)[.,](\\d{3}) s$").match(panel(spQueryTime));
    ASSERT_TRUE(time.hasMatch()) << panel(spQueryTime).toStdString();
    EXPECT_GE(time.captured(1).toInt() * 1000 + time.captured(2).toInt(), 250);
    expectInputsIgnored();
}
