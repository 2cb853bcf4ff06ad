// The SQL tabs: their files, caret label, word wrap, search and fonts.
#include "forms/TfrmCorvanemain.h"

#include "platform/core/Exception.h"
#include "platform/text/TextOps.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Memo.h"
#include "workbench/CaretLine.h"
#include "workbench/SqlTabFiles.h"
#include "workbench/SqlTabMemoSearch.h"
#include "workbench/SqlTabNames.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Callers pass 0 to 8: below 8 picks a statement memo, 8 the repository memo.
TMemo *TabMemo(const TfrmCorvanemain &w, int index)
{
    return index < RepositoryTabIndex ? w.mmoSQLStatement[size_t(index)] : w.mmoSQLRepos;
}

// The application title names the files.
QString TabFilePath(const TfrmCorvanemain &w, int index)
{
    // Load and save both build the path here, so a tab's save replaces the file it was loaded
    // from.
    return SQLTabFilePath(w.ProgramInfo.SQLTabsFolder, QCoreApplication::applicationName(), index);
}

} // namespace

void TfrmCorvanemain::LoadSQLTabFiles()
{
    for (int index = 0; index < SQLTabCount; ++index) {
        TMemo *memo = TabMemo(*this, index);
        const QString path = TabFilePath(*this, index);
        // Cleared first: a tab without a file keeps no loaded text, and at save an unset value
        // never matches, so that tab is written.
        m_sqlTabTextAsLoaded[size_t(index)].reset();
        if (!SQLTabFileExists(path))
            continue;
        try {
            memo->SetText(ReadSQLTabFile(path));
        } catch (const Exception &) {
            // Skipped without a message.
        }
        // Recorded even when the read failed, when it is the memo's text as it stood, so an
        // unchanged tab is not written back over the unreadable file.
        m_sqlTabTextAsLoaded[size_t(index)] = memo->Text();
    }
}

void TfrmCorvanemain::SaveSQLTabFiles()
{
    QList<SQLTabSaveFailure> failures;
    for (int index = 0; index < SQLTabCount; ++index) {
        const QString text = TabMemo(*this, index)->Text();
        const auto &loaded = m_sqlTabTextAsLoaded[size_t(index)];
        // Only tabs whose text differs from what was loaded, or that had no file, are written;
        // e.g. an untouched tab 3 is skipped.
        if (loaded && *loaded == text)
            continue;
        // A file that fails must not cost the SQL of the tabs after it.
        const QString path = TabFilePath(*this, index);
        try {
            WriteSQLTabFile(path, text);
        } catch (const Exception &e) {
            failures.append({path, e.Message()});
        }
    }
    // All failures go into one box after the loop rather than one box per file.
    if (!failures.isEmpty())
        Dialogs().MessageDlg(SQLTabSaveErrorText(failures), TMsgDlgType::mtError, mbOK);
}

void TfrmCorvanemain::ShowSQLLinePosition()
{
    const int index = pgctrlSQL->currentIndex();
    // Nothing on the repository tab or with no current tab (-1); the label is hidden there.
    if (index < 0 || index >= RepositoryTabIndex)
        return;
    const TMemo *memo = mmoSQLStatement[size_t(index)];
    // With word wrap on, no line and column are computed; the label text gets zeros.
    if (memo->WordWrap()) {
        lbSQLLineNumber->setText(SQLLinePositionText(index, true, 0, 0));
        return;
    }
    // SelStart is the caret's offset in the memo text, turned here into line and column.
    const CaretPosition caret = CaretLineAndColumn(memo->Text(), memo->SelStart());
    lbSQLLineNumber->setText(SQLLinePositionText(index, false, caret.line, caret.column));
}

void TfrmCorvanemain::ApplySQLFont()
{
    // A size of 0 or less in the settings keeps the first memo's current point size.
    const int size = MainSettings.SQLFontSize > 0 ? MainSettings.SQLFontSize
                                                  : mmoSQLStatement[0]->font().pointSize();
    mmoSQLStatement[0]->setFont(MonospacedFont(MainSettings.SQLFontName, size));
    // The others take what the first memo then has.
    const QFont first = mmoSQLStatement[0]->font();
    // Runs to index 8, so the repository memo gets the same font through TabMemo.
    for (int index = 1; index < SQLTabCount; ++index)
        TabMemo(*this, index)->setFont(MonospacedFont(first.family(), first.pointSize()));
}

void TfrmCorvanemain::pgctrlSQLChange()
{
    ShowSQLLinePosition();
    // Any index past the statement tabs counts as the repository; -1 does not.
    const bool repository = pgctrlSQL->currentIndex() >= RepositoryTabIndex;
    btnSQLWordWrap->setEnabled(!repository);
    btnExecSQL->setEnabled(!repository);
    lbSQLLineNumber->setVisible(!repository);
}

void TfrmCorvanemain::mmoSQLStatement1KeyUp()
{
    ShowSQLLinePosition();
}

void TfrmCorvanemain::mmoSQLStatement1MouseUp()
{
    ShowSQLLinePosition();
}

void TfrmCorvanemain::btnSQLWordWrapClick()
{
    const int index = pgctrlSQL->currentIndex();
    // The repository memo's wrap is never toggled here, and its button is disabled on that tab.
    if (index < 0 || index >= RepositoryTabIndex)
        return;
    TMemo *memo = mmoSQLStatement[size_t(index)];
    memo->SetWordWrap(!memo->WordWrap());
    ShowSQLLinePosition();
}

void TfrmCorvanemain::btnSearchClick()
{
    QString value = MainViewState.SearchText;
    // Cancelling the dialog leaves the previous search text in place.
    if (!Dialogs().InputQuery(QStringLiteral("SQL script search"),
                              QStringLiteral("Search SQL string (no line breaks)"), value))
        return;
    // Stored before the blank check, so an all-blank entry replaces the remembered text but
    // searches nothing.
    MainViewState.SearchText = value;
    if (IsBlank(MainViewState.SearchText))
        return;
    TMemo *memo = ActiveSQLMemo();
    if (!memo)
        return;
    SqlTabMemoSearch target(*memo);
    // Ignoring case and wrapping around, as the flags ask; a hit ends the handler without a
    // message.
    if (FindInMemo(target, MainViewState.SearchText, foIgnoreCase | foWrapAround))
        return;
    const QString where = memo == mmoSQLRepos ? QStringLiteral("] not within SQL Repository")
                                              : QStringLiteral("] not within SQL statement");
    Dialogs().ShowMessage(QStringLiteral("Search string [") + MainViewState.SearchText + where +
                          LineBreak +
                          QStringLiteral("or no more occurencies of the search string."));
}

void TfrmCorvanemain::mnuSqlFontCourierClick()
{
    // The setting keeps the choice; ApplySQLFont combines it with the stored size.
    MainSettings.SQLFontName = QStringLiteral("Courier New");
    ApplySQLFont();
}

void TfrmCorvanemain::mnuSqlFontLucidaConsClick()
{
    MainSettings.SQLFontName = QStringLiteral("Lucida Console");
    ApplySQLFont();
}

void TfrmCorvanemain::mnuSqlFontSize08Click()
{
    MainSettings.SQLFontSize = 8;
    ApplySQLFont();
}

void TfrmCorvanemain::mnuSqlFontSize10Click()
{
    MainSettings.SQLFontSize = 10;
    ApplySQLFont();
}

void TfrmCorvanemain::mnuSqlFontSize12Click()
{
    MainSettings.SQLFontSize = 12;
    ApplySQLFont();
}

void TfrmCorvanemain::BindSqlTabsHandlers()
{
    // Qt reports every change of the tab; the start-up's restore of the saved
    // tab comes before the show handler, which applies the same rule itself.
    connect(pgctrlSQL, &QTabWidget::currentChanged, this, [this] {
        if (m_shown)
            Run([this] { pgctrlSQLChange(); });
    });
    // Only the eight statement memos update the caret label; no key or mouse handler is connected
    // for the repository memo.
    for (TMemo *memo : mmoSQLStatement) {
        connect(memo, &TMemo::keyReleased, this,
                [this] { Run([this] { mmoSQLStatement1KeyUp(); }); });
        connect(memo, &TMemo::mouseReleased, this,
                [this] { Run([this] { mmoSQLStatement1MouseUp(); }); });
    }
    OnClick(btnSQLWordWrap, &TfrmCorvanemain::btnSQLWordWrapClick);
    OnClick(btnSearch, &TfrmCorvanemain::btnSearchClick);
    OnTriggered(mnuSqlFontCourier, &TfrmCorvanemain::mnuSqlFontCourierClick);
    OnTriggered(mnuSqlFontLucidaCons, &TfrmCorvanemain::mnuSqlFontLucidaConsClick);
    OnTriggered(mnuSqlFontSize08, &TfrmCorvanemain::mnuSqlFontSize08Click);
    OnTriggered(mnuSqlFontSize10, &TfrmCorvanemain::mnuSqlFontSize10Click);
    OnTriggered(mnuSqlFontSize12, &TfrmCorvanemain::mnuSqlFontSize12Click);
}
