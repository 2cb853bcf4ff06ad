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

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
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

// Rows that come slowly (each one counts to `cost`, n is cost + 1), 2,000 of
// them: a run of seconds, that ends by itself should Esc never reach it.
QString SlowRows(const QString &count, const QString &cost = "20000")
{
    return "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " + count +
           ")\r\nSELECT x, (WITH RECURSIVE d(y) AS (SELECT x UNION ALL SELECT y + 1 FROM d"
           " WHERE y < x + " + cost + ") SELECT count(*) FROM d) AS n FROM c";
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
        if (m_lookInside)
            m_lookInside();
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

    std::function<void()> m_lookInside; // runs inside the run before the inputs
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

// What the grid shows of a result: its rows, its position, the record label
// and the picture that a paint makes.
struct GridView
{
    int rows = 0;
    int recNo = 0;
    int currentRow = -1;
    int scrolledTo = 0;
    QString record;
    QString firstN, currentN;
    QImage picture;
};

class LongRefreshes : public LongRuns
{
protected:
    // 1,000 rows read at once, on the 500th; once the cost goes up, reading
    // them again takes seconds and gives each row another n.
    void showQuickRowsThatTurnSlow()
    {
        TfrmCorvanemain &w = win();
        exec("CREATE TABLE cost(n); INSERT INTO cost VALUES (0);");
        runSql(SlowRows("1000", "(SELECT n FROM cost)"));
        ASSERT_EQ(w.LiteQuery1->RecordCount(), 1000);
        w.LiteQuery1->SetRecNo(500);
        QApplication::processEvents();
        m_before = view();
        ASSERT_EQ(m_before.record, "500/1000");
        ASSERT_EQ(m_before.currentN, "1");
        exec("UPDATE cost SET n = 20000");
        m_lookInside = [this] { m_inside = view(); };
    }

    GridView view()
    {
        TfrmCorvanemain &w = win();
        QAbstractItemModel *model = w.DBGrid1->model();
        GridView v;
        v.rows = model->rowCount();
        v.recNo = w.LiteQuery1->RecNo();
        v.currentRow = w.DBGrid1->currentIndex().row();
        v.scrolledTo = w.DBGrid1->verticalScrollBar()->value();
        v.record = w.lblRecord->text();
        v.firstN = model->data(model->index(0, 1)).toString();
        v.currentN = model->data(model->index(499, 1)).toString();
        v.picture = w.DBGrid1->grab().toImage();
        return v;
    }

    void expectViewAsBefore(const GridView &v, const char *when)
    {
        EXPECT_EQ(v.rows, m_before.rows) << when;
        EXPECT_EQ(v.recNo, m_before.recNo) << when;
        EXPECT_EQ(v.currentRow, m_before.currentRow) << when;
        EXPECT_EQ(v.scrolledTo, m_before.scrolledTo) << when;
        EXPECT_EQ(v.record, m_before.record) << when;
        EXPECT_EQ(v.firstN, m_before.firstN) << when;
        EXPECT_EQ(v.currentN, m_before.currentN) << when;
        EXPECT_TRUE(v.picture == m_before.picture) << when << ": the grid paints otherwise";
    }

    // An interrupted refresh reaches the standard error box and leaves the
    // grid as it was, also while the rows were being read again.
    void expectInterruptedRefreshChangedNothing()
    {
        expectRunShowedItsProgress();
        ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
        EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
        EXPECT_EQ(dialogs.last().text, "interrupted");
        expectViewAsBefore(m_inside, "during the read");
        expectViewAsBefore(view(), "after the interrupt");
        EXPECT_EQ(win().LiteQuery1->RecordCount(), 1000);
        EXPECT_EQ(panel(spDatabase), m_databaseText);
        EXPECT_EQ(panel(spQueryTime), m_timeText);
        expectInputsIgnored();
    }

    GridView m_before, m_inside;
};

TEST_F(LongRefreshes, EscInterruptsF5AndTheGridKeepsItsRows)
{
    showQuickRowsThatTurnSlow();
    runWatched([this] { PressKey(win(), Qt::Key_F5); });
    expectInterruptedRefreshChangedNothing();
}

TEST_F(LongRefreshes, EscInterruptsTheNavigatorsRefreshAndTheGridKeepsItsRows)
{
    showQuickRowsThatTurnSlow();
    ASSERT_TRUE(refreshShown());
    runWatched([this] { clickNavigator("nbRefresh"); });
    expectInterruptedRefreshChangedNothing();
}

TEST_F(LongRefreshes, ARefreshReadToItsEndShowsTheNewRowsOnlyOnceTheyAreAllRead)
{
    TfrmCorvanemain &w = win();
    showQuickRowsThatTurnSlow();
    exec("UPDATE cost SET n = 2000");
    runWatched([this] { PressKey(win(), Qt::Key_F5); }, false);

    ASSERT_GE(m_rowsShown.size(), 2);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    expectViewAsBefore(m_inside, "during the read");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 1000);
    EXPECT_EQ(w.LiteQuery1->RecNo(), 500);
    EXPECT_EQ(w.lblRecord->text(), "500/1000");
    EXPECT_EQ(w.DBGrid1->model()->data(w.DBGrid1->model()->index(499, 1)).toString(), "2001");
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
