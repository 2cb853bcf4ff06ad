/*
 * Drives the table-schema window through its modal loop. A fixture helper queues a callback that
 * runs checks and key or mouse input while ShowModal blocks, then closes the window if the
 * callback left it open. The tests cover how the window is built as a child of the main window,
 * which actions end it with mrCancel, and that its memo only allows selection. They also check
 * that a double-click on a SQL cell of the table-definitions listing opens the window with that
 * statement.
 */
#include "test_table_view_support.h"

#include "forms/TfrmTableSchema.h"
#include "platform/db/DBGrid.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class SchemaWindow : public MainWindowFixture
{
protected:
    // Runs `inside` once the window's modal loop runs, then makes sure the
    // window closes, so a failing check cannot leave the test hanging.
    void whileModal(const std::function<void(TfrmTableSchema &)> &inside)
    {
        TfrmTableSchema *window = win().frmTableSchema;
        // A zero-delay single shot fires only once the modal loop is running, so isVisible here
        // tells whether ShowModal really showed the window. Binding the timer to the window drops
        // the call if the window is destroyed first.
        QTimer::singleShot(0, window, [window, inside] {
            wasShown = window->isVisible();
            inside(*window);
            // mrNone sets this forced close apart from the mrCancel the tests expect from Esc,
            // Close and the title bar. A callback that failed to close the window therefore also
            // fails the result check.
            if (window->isVisible())
                window->done(mrNone);
        });
    }

    int showModal(const std::function<void(TfrmTableSchema &)> &inside)
    {
        // Reset before each run so a true left over from an earlier show cannot pass the check.
        wasShown = false;
        whileModal(inside);
        return win().frmTableSchema->ShowModal();
    }

    // Static because the timer lambda captures only the window and the callback, not the fixture;
    // inline lets it be defined inside the class.
    static inline bool wasShown = false;
};

} // namespace

TEST_F(SchemaWindow, ItIsCreatedOnceWithTheMainWindowAsParent)
{
    TfrmCorvanemain &w = Start();
    TfrmTableSchema *window = w.frmTableSchema;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent(), &w);
    EXPECT_EQ(window->windowTitle(), "SQLite-Corvanedb :: Table's SQL CREATE");
    EXPECT_EQ(window->Label1->text(), "Table's SQL CREATE Schema");
    EXPECT_EQ(window->btnClose->text(), "&Close");
    EXPECT_TRUE(window->Memo1->isReadOnly());
    EXPECT_EQ(window->Memo1->font().family(), "Courier New");
    EXPECT_EQ(window->Memo1->font().pointSize(), 10);
    EXPECT_EQ(window->Memo1->Text(), "SQL Schema");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SchemaWindow, EscCloseAndTheTitleBarAllCloseWithCancel)
{
    Start();
    // Esc while the memo has the focus.
    EXPECT_EQ(showModal([](TfrmTableSchema &t) {
                  t.Memo1->setFocus();
                  QTest::keyClick(t.Memo1, Qt::Key_Escape);
              }),
              mrCancel);
    EXPECT_TRUE(wasShown);
    EXPECT_EQ(showModal([](TfrmTableSchema &t) { t.btnClose->click(); }), mrCancel);
    EXPECT_EQ(showModal([](TfrmTableSchema &t) { t.close(); }), mrCancel);
}

TEST_F(SchemaWindow, CtrlASelectsAllAndNoKeyChangesTheText)
{
    TfrmCorvanemain &w = Start();
    w.frmTableSchema->Memo1->SetText(QStringLiteral("CREATE TABLE t(\r\n  a INTEGER)"));
    QString afterCtrlShiftA, afterCtrlA, afterTyping;
    showModal([&](TfrmTableSchema &t) {
        t.Memo1->setFocus();
        // Ctrl+Shift+A is expected to select nothing, so only plain Ctrl+A counts as select-all.
        QTest::keyClick(t.Memo1, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        afterCtrlShiftA = t.Memo1->SelText();
        QTest::keyClick(t.Memo1, Qt::Key_A, Qt::ControlModifier);
        afterCtrlA = t.Memo1->SelText();
        // Typing, Delete and paste all follow a full selection, so any of them that got through
        // would replace the whole text. The unchanged text shows that no key edits the memo.
        QTest::keyClicks(t.Memo1, QStringLiteral("xy"));
        QTest::keyClick(t.Memo1, Qt::Key_Delete);
        QTest::keyClick(t.Memo1, Qt::Key_V, Qt::ControlModifier);
        afterTyping = t.Memo1->Text();
    });
    EXPECT_TRUE(afterCtrlShiftA.isEmpty());
    EXPECT_EQ(afterCtrlA, "CREATE TABLE t(\r\n  a INTEGER)");
    EXPECT_EQ(afterTyping, "CREATE TABLE t(\r\n  a INTEGER)");
}

TEST_F(SchemaWindow, ADoubleClickOnAListingsSqlCellShowsTheStatement)
{
    TfrmCorvanemain &w = Start();
    // The statement holds tabs and a CRLF; the memo is expected to show each tab as two spaces and
    // keep the CRLF.
    w.LiteConnection1->ExecSQL(QStringLiteral("CREATE TABLE t(\ta INTEGER,\r\n\tb TEXT);"));
    w.resize(900, 600);
    click("mnuTableDefinitions");
    QApplication::processEvents();
    QAbstractItemModel *model = w.DBGrid1->model();

    // The name column is a string: nothing opens.
    QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                       w.DBGrid1->visualRect(model->index(0, 0)).center());
    EXPECT_FALSE(w.frmTableSchema->isVisible());

    wasShown = false;
    QString shownText;
    // Queued before the double-click, because the window's modal loop starts inside the
    // double-click handler and the test cannot act until that loop ends.
    whileModal([&](TfrmTableSchema &t) { shownText = t.Memo1->Text(); });
    QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                       w.DBGrid1->visualRect(model->index(0, 1)).center());
    EXPECT_TRUE(wasShown);
    EXPECT_EQ(shownText, "CREATE TABLE t(  a INTEGER,\r\n  b TEXT)");
    // The window keeps its last text.
    EXPECT_EQ(w.frmTableSchema->Memo1->Text(), shownText);
    // No box was recorded, so the statement reached the window without an error.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
