/*
 * Fixture for the SQL run tests. SetUp starts the window, creates table t with two rows and clears
 * the recorded dialogs, so tests see only their own boxes. TearDown checks that no wait cursor is
 * left and that exactly the listed notices auto-close. The helpers run SQL on the connection, read
 * single values and report the navigator, transaction and tables-list state.
 */
#include "test_sql_run_fixture.h"

#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/ScreenCursor.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QToolButton>

// These notices must auto-close after 1100 ms as OK-only information boxes; any other message box
// must not auto-close.
const QStringList SelfClosingNotices = {
    "SQL statement without rows display.", "DataGrid is empty.",
    "No displayed collumn widths to save.", "Empty DataGrid. No records to export."};

void SqlRunFixture::SetUp()
{
    Start();
    exec("CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT, last_update TEXT);"
         "INSERT INTO t(a, last_update) VALUES ('one', 'x'), ('two', 'y');");
    dialogs.clear();
}

void SqlRunFixture::TearDown()
{
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
    // Resetting the cursor keeps a failed test from passing its cursor on to the next one.
    SetScreenCursor(TCursor::crDefault);
    for (const RecordingDialogs::Shown &s : std::as_const(dialogs.shown)) {
        if (s.kind != RecordingDialogs::Kind::MessageDlg)
            continue;
        const bool notice = SelfClosingNotices.contains(s.text);
        EXPECT_EQ(s.autoCloseMs, notice ? 1100 : 0) << s.text.toStdString();
        if (notice) {
            EXPECT_EQ(s.type, TMsgDlgType::mtInformation);
            EXPECT_EQ(s.buttons, TMsgDlgButtons(mbOK));
        }
    }
}

void SqlRunFixture::exec(const QString &sql)
{
    win().LiteConnection1->ExecSQL(sql);
}

qint64 SqlRunFixture::scalar(const QString &sql)
{
    // A separate query leaves the window's LiteQuery1 and grid untouched.
    TLiteQuery query;
    query.SetConnection(win().LiteConnection1);
    query.SetSQLText(sql);
    query.Open();
    return query.Field(0)->AsLargeInt();
}

bool SqlRunFixture::refreshShown()
{
    return win().DBNavigator1->VisibleButtons() & nbRefresh;
}

bool SqlRunFixture::inTransaction()
{
    return win().LiteConnection1->InTransaction();
}

QStringList SqlRunFixture::listedTables()
{
    QStringList names;
    for (int i = 0; i < win().lbTables->count(); ++i)
        names << win().lbTables->item(i)->text();
    return names;
}

bool SqlRunFixture::tablesListShowsT()
{
    Guarded([this] { win().btnTblListUpdateClick(); });
    return listedTables().contains("t");
}

void SqlRunFixture::clickNavigator(const char *button)
{
    auto *b = win().DBNavigator1->findChild<QToolButton *>(QString::fromLatin1(button));
    // These ASSERTs return only from this helper, and the calling test goes on.
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
}
