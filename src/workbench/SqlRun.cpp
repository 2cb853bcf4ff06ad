// Running the active tab's SQL: "Open/Exec SQL" and the navigator's refresh button.
#include "forms/TfrmCorvanemain.h"

#include "platform/core/Exception.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/text/TextOps.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/ui/StatusBar.h"
#include "shell/StatusBarLayout.h"
#include "workbench/StatementClassification.h"
#include "workbench/Transactions.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <optional>
#include <utility>

namespace {

const QString NoRowsNotice = QStringLiteral("SQL statement without rows display.");

// The statement of the active tab as typed; the repository tab holds none.
QString ActiveStatement(const TfrmCorvanemain &w, const std::function<void()> &turn)
{
    const int index = w.pgctrlSQL->currentIndex();
    return index >= 0 && index < 8 ? w.mmoSQLStatement[size_t(index)]->Text(turn) : QString();
}

void CloseGridDataSet(TfrmCorvanemain &w)
{
    if (TDataSet *dataSet = w.GridDataSet(); dataSet && dataSet->Active())
        dataSet->Close();
    w.DBGrid1->repaint();
    w.StatusBar1->SetPanelText(spView, QString());
    w.StatusBar1->SetPanelText(spFieldType, QString());
}

// A failure to close the old result or to set the new text must not stop the run.
void IgnoringFailure(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Exception &) {
    }
}

// The query takes the statement over: a script of megabytes is not copied.
void PrepareQuery(TfrmCorvanemain &w, QString statement, const std::function<void()> &turn)
{
    IgnoringFailure([&] { w.LiteQuery1->Close(); });
    IgnoringFailure([&] { w.LiteQuery1->SetSQLText(std::move(statement), turn); });
    IgnoringFailure([&] {
        w.LiteQuery1->SetReadOnly(w.chkMemoConv->isChecked() || !w.chkReqLive->isChecked());
    });
}

// A text that may change the database is never re-read nor edited.
void ApplyClassification(TfrmCorvanemain &w, const QString &statement,
                         const std::function<void()> &turn)
{
    if (IsModifyingStatement(statement, turn) || MentionsSqliteTable(statement, turn)) {
        w.HideNavigatorRefresh();
        w.chkReqLive->setChecked(false);
    } else {
        w.ShowNavigatorRefresh();
    }
}

// Takes the active tab's statement, classifies it and hands it to the
// query: the program's own passes over a text that may be megabytes long,
// each giving the window its turns. False, with nothing changed, for a
// blank statement; `schemaChange` tells whether it changes the schema.
bool TakeActiveStatement(TfrmCorvanemain &w, bool &schemaChange)
{
    TLiteConnection::RunScope passes(*w.LiteConnection1);
    const std::function<void()> turn = passes.Turn();
    QString statement = ActiveStatement(w, turn);
    if (IsBlank(statement))
        return false;
    ApplyClassification(w, statement, turn);
    schemaChange = HoldsSchemaChangeKeyword(statement, turn);
    PrepareQuery(w, std::move(statement), turn);
    return true;
}

struct OpenOutcome
{
    qint64 elapsedMs = 0;
    std::optional<QString> failure;             // the message of a failed open
    bool failingStatementInTransaction = false; // as the failing statement began
};

// A monotonic clock in whole milliseconds: a clock change cannot give a wrong time.
OpenOutcome OpenTimed(TfrmCorvanemain &w)
{
    OpenOutcome outcome;
    try {
        QElapsedTimer clock;
        clock.start();
        w.LiteQuery1->Open();
        outcome.elapsedMs = clock.elapsed();
        if (w.LiteConnection1->InTransaction())
            SetTransactionButtons(w, true);
    } catch (const Exception &e) {
        outcome.failure = e.Message();
        outcome.failingStatementInTransaction = w.LiteQuery1->StatementBeganInTransaction();
    }
    return outcome;
}

void ShowRunResult(TfrmCorvanemain &w, bool schemaChange, qint64 elapsedMs)
{
    SetTransactionButtons(w, w.LiteConnection1->InTransaction());
    w.DBNavigator1->SetDataSource(w.DataSource1);
    w.StatusBar1->SetPanelText(spDatabase, w.MainViewState.StatusText + " [ > SQL < ]");
    w.StatusBar1->SetPanelText(spView, QStringLiteral("SQL View"));
    w.StatusBar1->SetPanelText(spQueryTime, QueryTimeTextFromMs(elapsedMs));
    // Before the rebinding below, so the widths land on the columns the grid has now.
    w.ApplySavedColumnWidths();
    if (schemaChange)
        w.btnTblListUpdateClick();
    w.DataSource1->SetDataSet(w.LiteQuery1);
    w.LiteQuery1->First();
    w.mnuTableClose->setEnabled(false);
    w.MainViewState.SchemaViewShown = false;
    if (w.DataSource1->DataSet())
        w.ShowFieldType(w.DBGrid1);
}

void ReportFailedRun(TfrmCorvanemain &w, bool schemaChange, const QString &message,
                     bool failingStatementInTransaction)
{
    const bool withoutRows = message.contains(QLatin1String("SQL statement doesn't return rows"));
    // A statement that fails may have made the engine roll the whole
    // transaction back by itself: the changes since BEGIN are gone all the
    // same, and the automatic rollback's box is what tells the user so. A
    // script's own COMMIT or ROLLBACK before the failing statement ended the
    // transaction itself: nothing is rolled back then, and the box must not
    // say so.
    const bool inTransaction =
        w.LiteConnection1->InTransaction() || (!withoutRows && failingStatementInTransaction);
    if (!inTransaction) {
        if (schemaChange)
            w.btnTblListUpdateClick();
        if (withoutRows)
            w.MessageDlgTimed(NoRowsNotice, TMsgDlgType::mtInformation, mbOK, 0);
        else
            Dialogs().MessageDlg("SQL error:" + LineBreak + message, TMsgDlgType::mtError, mbOK);
        return;
    }
    if (withoutRows) {
        SetTransactionButtons(w, true);
        w.btnTblListUpdateClick();
        w.MessageDlgTimed(NoRowsNotice, TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    Dialogs().Beep();
    SetTransactionButtons(w, false);
    w.btnTblListUpdateClick();
    Dialogs().MessageDlg("SQL script error:" + LineBreak + message + LineBreak + LineBreak +
                             "Executing automatic RollBack",
                         TMsgDlgType::mtError, mbOK);
    // Nothing is left to roll back when the engine has done it already.
    if (w.LiteConnection1->InTransaction())
        w.LiteConnection1->Rollback();
    w.btnTblListUpdateClick();
}

} // namespace

void TfrmCorvanemain::ShowNavigatorRefresh()
{
    DBNavigator1->SetVisibleButtons(DBNavigator1->VisibleButtons() | nbRefresh);
    const int base = MainViewState.NavigatorBaseWidth;
    DBNavigator1->setFixedWidth(base + base / 9);
}

void TfrmCorvanemain::HideNavigatorRefresh()
{
    DBNavigator1->SetVisibleButtons(DBNavigator1->VisibleButtons() & ~TButtonSet(nbRefresh));
    DBNavigator1->setFixedWidth(MainViewState.NavigatorBaseWidth);
}

void TfrmCorvanemain::btnExecSQLClick()
{
    // The window's turns count from the click: reading and checking a long
    // text before its first statement is part of the user's wait.
    TLiteConnection::ActScope act(*LiteConnection1);
    TransactionButtonsScope buttons(*this);
    PostGridEdit();
    ClearPicture();
    if (!LiteConnection1->Connected()) {
        act.End();
        Dialogs().MessageDlg(QStringLiteral("Database not connected."), TMsgDlgType::mtWarning,
                             mbOK);
        return;
    }
    CloseGridDataSet(*this);
    bool schemaChange = false;
    if (!TakeActiveStatement(*this, schemaChange)) {
        act.End();
        Dialogs().MessageDlg(QStringLiteral("SQL statement area is empty!"), TMsgDlgType::mtWarning,
                             mbOK);
        return;
    }

    // The cursor goes back to the default on every way out, a failure included.
    ScreenCursorScope cursor(TCursor::crSQLWait);
    const OpenOutcome outcome = OpenTimed(*this);
    act.End();
    if (outcome.failure) {
        SetScreenCursor(TCursor::crDefault);
        ReportFailedRun(*this, schemaChange, *outcome.failure,
                        outcome.failingStatementInTransaction);
        return;
    }
    ShowRunResult(*this, schemaChange, outcome.elapsedMs);
}

void TfrmCorvanemain::BindSqlRunHandlers()
{
    OnClick(btnExecSQL, &TfrmCorvanemain::btnExecSQLClick);
    OnClick(btnCommit, &TfrmCorvanemain::btnCommitClick);
    OnClick(btnRollBack, &TfrmCorvanemain::btnRollBackClick);
    new ButtonHintSwitch(btnCommit, [this] { Run([this] { btnCommitMouseEnter(); }); });
    new ButtonHintSwitch(btnRollBack, [this] { Run([this] { btnRollBackMouseEnter(); }); });
    // Also when the box is ticked by code, the size field follows it.
    connect(chkMemoConv, &QCheckBox::toggled, this,
            [this] { Run([this] { chkMemoConvClick(); }); });
    LiteQuery1->BeforeOpen = [this](TDataSet *) { LiteQuery1BeforeOpen(); };
    LiteQuery1->AfterClose = [this](TDataSet *) { LiteQuery1AfterClose(); };
    LiteQuery1->BeforeInsert = [this](TDataSet *) { LiteQuery1BeforeInsert(); };
    LiteQuery1->AfterPost = [this](TDataSet *) { LiteQuery1AfterPost(); };
    LiteQuery1->BeforeRefresh = [this](TDataSet *) { LiteQuery1BeforeRefresh(); };
    // Writing a row may end the user's transaction (a trigger's
    // RAISE(ROLLBACK), a full disk), whoever writes it.
    const TDataSet::Event rowWrite = [this](TDataSet *) {
        ShowEngineTransactionStateAfterRowWrite(*this);
    };
    for (TDataSet *dataSet : std::initializer_list<TDataSet *>{LiteQuery1, LiteTable1}) {
        dataSet->BeforePost = rowWrite;
        dataSet->BeforeDelete = rowWrite;
    }
}
