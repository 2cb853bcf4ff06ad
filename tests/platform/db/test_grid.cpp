/*
 * Tests TDBGrid and TDBNavigator bound through a TDataSource to a query on a three-row table. They
 * cover cell display texts, draw hooks, drawing only visible rows of a large result, and the
 * two-way link between the current row and the dataset cursor. They also cover editing through the
 * model and the cell editor, column widths across rebinding, refresh and font change, the title
 * font, and navigator buttons. GridTest opens the query and binds the grid in SetUp but does not
 * show it; tests that need a cell editor show it themselves. RecordingDialogs records each dialog
 * shown and answers from a scripted list.
 */
#include "DbFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DBNavigator.h"
#include "platform/db/DataSource.h"
#include "support/RecordingDialogs.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

class GridTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(10), notes TEXT);"
                           "INSERT INTO t VALUES (1, 'a', 'x'), (2, 'b', NULL), (3, 'c', 'z');");
        query.SetConnection(&connection);
        query.SetSQLText("SELECT * FROM t ORDER BY id");
        query.Open();
        source.SetDataSet(&query);
        grid.SetDataSource(&source);
        grid.resize(500, 300);
    }

    QString Cell(int row, int column)
    {
        // Reads through the model with DisplayRole; the tests check that this never moves the
        // dataset cursor.
        return grid.model()->data(grid.model()->index(row, column), Qt::DisplayRole).toString();
    }

    TLiteQuery query;
    TDataSource source;
    TDBGrid grid;
};

} // namespace

TEST_F(GridTest, ShowsOneColumnPerFieldAndTheFieldsDisplayText)
{
    ASSERT_EQ(grid.model()->rowCount(), 3);
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.ColumnFieldName(1), "name");
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), "notes");
    EXPECT_EQ(Cell(0, 1), "a");
    // notes is TEXT and shows as a memo marker: capital (MEMO) for a value, small (memo) for the
    // NULL in row 2.
    EXPECT_EQ(Cell(0, 2), "(MEMO)");
    EXPECT_EQ(Cell(1, 2), "(memo)");
    // Reading cells never moved the cursor.
    EXPECT_EQ(query.RecNo(), 1);
    // Row heights are fixed.
    EXPECT_EQ(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // Memo cells have their own editor; plain values are typed in.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, DrawHooksRunAfterTheCellWithTheRowsValuesAndACarriedPen)
{
    QStringList calls;
    QList<QColor> pensSeen;
    // The data hook gets the field already set to the row being drawn, so AsString gives that
    // row's value while the cursor stays on record 1. The red pen left by one call is seen by the
    // next, so the painter's pen is carried between cells.
    grid.OnDrawDataCell = [&](QPainter &painter, const QRect &, TField *field) {
        calls << QStringLiteral("data %1 %2").arg(field->FieldName(), field->AsString());
        pensSeen << painter.pen().color();
        painter.setPen(Qt::red); // as a frame hook leaves its colour behind
    };
    grid.OnDrawColumnCell = [&](QPainter &, const QRect &, int column, TField *field) {
        calls << QStringLiteral("column %1 %2").arg(column).arg(field->FieldName());
    };
    grid.grab();
    // 3 rows × 3 columns × 2 hooks gives at least 18 calls, and the column hook runs right after
    // the data hook for the same cell.
    ASSERT_GE(calls.size(), 18);
    EXPECT_TRUE(calls.contains("data name b"));
    EXPECT_TRUE(calls.contains("data name c"));
    const int data = int(calls.indexOf("data name b"));
    EXPECT_EQ(calls.at(data + 1), "column 1 name");
    EXPECT_NE(pensSeen.first(), QColor(Qt::red));
    EXPECT_EQ(pensSeen.last(), QColor(Qt::red));
    EXPECT_EQ(query.RecNo(), 1);
}

TEST_F(GridTest, ScrollingToTheLastRowDrawsOnlyWhatIsSeen)
{
    // The recursive query adds ids 4 to 200000 named r4 to r200000, so with the first three rows
    // there are 200000. After Last, one grab draws fewer than 500 cells and still reaches the last
    // row's name.
    connection.ExecSQL("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 200000) INSERT INTO t SELECT i, 'r' || i, NULL FROM n;");
    query.Refresh();
    ASSERT_EQ(grid.model()->rowCount(), 200000);
    int drawn = 0;
    QString lastDrawn;
    grid.OnDrawDataCell = [&](QPainter &, const QRect &, TField *field) {
        ++drawn;
        if (field->Index() == 1)
            lastDrawn = field->AsString();
    };
    query.Last();
    EXPECT_EQ(grid.currentIndex().row(), 199999);
    grid.grab();
    EXPECT_LT(drawn, 500);
    EXPECT_EQ(lastDrawn, "r200000");
}

TEST_F(GridTest, CurrentRowAndDataSetCursorFollowEachOther)
{
    int entered = 0;
    // OnColEnter fires only when the current column changes, not on a row change within the same
    // column.
    grid.OnColEnter = [&] { ++entered; };
    query.Next();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    // The link works both ways: the cursor moved the grid's row above, and here the grid row moves
    // the cursor to record 3.
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_EQ(grid.SelectedField(), query.FieldByName("name"));
    EXPECT_EQ(grid.SelectedIndex(), 1);
    EXPECT_GE(entered, 1);
    entered = 0;
    grid.setCurrentIndex(grid.model()->index(0, 1)); // same column: no enter
    EXPECT_EQ(entered, 0);
    grid.setCurrentIndex(grid.model()->index(0, 2));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(grid.SelectedField()->FieldName(), "notes");
}

TEST_F(GridTest, TypingEditsAndLeavingTheRowPosts)
{
    source.AutoEdit = false;
    // With AutoEdit off, setData is refused and the dataset stays browsing; with it on, the same
    // call starts an edit.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 1), "typed", Qt::EditRole));
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);

    source.AutoEdit = true;
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, 1), "typed", Qt::EditRole));
    EXPECT_EQ(query.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Cell(0, 1), "typed");
    // The edited row's vertical header shows "I" while the dataset is in edit.
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), "I");
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Scalar("SELECT name FROM t WHERE id = 1").toString(), "typed");
}

TEST_F(GridTest, UpdateDataHandsTheTypedTextToTheFieldOrKeepsTheEditorOnARefusal)
{
    grid.show();
    source.AutoEdit = true;
    const QModelIndex name = grid.model()->index(1, 1), id = grid.model()->index(1, 0);
    // Nothing typed: nothing changes.
    grid.UpdateData();
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);

    grid.setCurrentIndex(name);
    grid.edit(name);
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(name));
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    // setText alone does not reach the dataset; only UpdateData carries the text over.
    EXPECT_FALSE(query.Modified());
    grid.UpdateData();
    EXPECT_EQ(query.State(), TDataSetState::dsEdit);
    EXPECT_EQ(query.FieldByName("name")->AsString(), "typed");
    EXPECT_EQ(grid.indexWidget(name), nullptr);
    query.Post();

    grid.setCurrentIndex(id);
    grid.edit(id);
    editor = qobject_cast<QLineEdit *>(grid.indexWidget(id));
    ASSERT_NE(editor, nullptr);
    editor->setText("two");
    try {
        grid.UpdateData();
        ADD_FAILURE() << "a text that is no integer reached the field";
    } catch (const EDatabaseError &e) {
        // "two" cannot be an integer for id; the message names the refused text, and id stays 2
        // below.
        EXPECT_TRUE(e.Message().contains("two")) << e.Message().toStdString();
    }
    EXPECT_EQ(grid.indexWidget(id), editor);
    EXPECT_EQ(editor->text(), "two");
    EXPECT_EQ(query.FieldByName("id")->AsInteger(), 2);
}

TEST_F(GridTest, ColumnWidthsOutlastARebindingAndARefreshToThePixel)
{
    const qreal zero = QFontMetricsF(grid.font(), grid.viewport()).horizontalAdvance('0');
    // Two pixels past twelve digits and their margins: between whole characters.
    const int width = int(std::ceil(12 * zero)) + 5 + 2;
    // width - 4 must fall between whole average character widths, so a trip through a character
    // count would not give back the same pixels. Equal widths after rebinding and refresh then
    // show the pixel width itself is kept.
    ASSERT_NE((width - 4) % grid.fontMetrics().averageCharWidth(), 0);
    grid.SetColumnWidth(1, width);
    source.SetDataSet(&query);
    EXPECT_EQ(grid.ColumnWidth(1), width);
    query.Refresh();
    EXPECT_EQ(grid.ColumnWidth(1), width);
    // A font twice as large widens the column with the characters it held.
    QFont larger = grid.font();
    larger.setPointSize(grid.font().pointSize() * 2);
    grid.setFont(larger);
    // A font of twice the point size must widen the column by at least half, and DisplayWidth
    // reports the 12 whole digits the column held.
    EXPECT_GE(grid.ColumnWidth(1), width * 3 / 2);
    EXPECT_EQ(query.FieldByName("name")->DisplayWidth(), 12) << "whole digits, rounded";
}

TEST_F(GridTest, TitleFontAndColumnMoving)
{
    QFont title = grid.font();
    title.setBold(true);
    // The title font is kept apart from the grid font: setting it bold leaves the cell font as it
    // was.
    grid.SetTitleFont(title);
    EXPECT_TRUE(grid.TitleFont().bold());
    EXPECT_FALSE(grid.font().bold());
    // Columns can be moved by default until SetColumnMoving(false).
    EXPECT_TRUE(grid.horizontalHeader()->sectionsMovable());
    grid.SetColumnMoving(false);
    EXPECT_FALSE(grid.horizontalHeader()->sectionsMovable());
}

TEST_F(GridTest, NavigatorButtonsFollowTheDataSetAndAskBeforeDeleting)
{
    RecordingDialogs dialogs;
    TDBNavigator navigator;
    navigator.SetDataSource(&source);
    auto button = [&](const char *name) {
        return navigator.findChild<QToolButton *>(QString::fromLatin1(name));
    };
    for (const char *name : {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete",
                             "nbEdit", "nbPost", "nbCancel", "nbRefresh"})
        ASSERT_NE(button(name), nullptr) << name;

    // On record 1, First is disabled and Next enabled; Post is enabled only while editing, and
    // Edit is disabled then.
    EXPECT_FALSE(button("nbFirst")->isEnabled());
    EXPECT_TRUE(button("nbNext")->isEnabled());
    EXPECT_FALSE(button("nbPost")->isEnabled());
    navigator.BtnClick(nbLast);
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_FALSE(button("nbNext")->isEnabled());
    navigator.BtnClick(nbEdit);
    EXPECT_TRUE(button("nbPost")->isEnabled());
    EXPECT_FALSE(button("nbEdit")->isEnabled());
    navigator.BtnClick(nbCancel);

    // The first delete is answered Cancel and removes nothing; the dialog is an OK/Cancel
    // confirmation. The second, answered OK, removes one record.
    dialogs.answers = {mrCancel};
    navigator.BtnClick(nbDelete);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().text, "Delete record?");
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(dialogs.last().buttons, mbOK | mbCancel);
    EXPECT_EQ(query.RecordCount(), 3);
    dialogs.answers = {mrOk};
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(query.RecordCount(), 2);

    // A failing action shows the error box instead of escaping the click.
    connection.ExecSQL("DROP TABLE t");
    dialogs.clear();
    // Refresh fails once the table is gone; the click catches the error and shows it through
    // ShowException with SQLite's message.
    navigator.BtnClick(nbRefresh);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowException);
    EXPECT_EQ(dialogs.last().text, "no such table: t");

    query.SetReadOnly(true);
    // Binding the source again after SetReadOnly updates the buttons, and Insert and Delete turn
    // disabled.
    navigator.SetDataSource(&source);
    EXPECT_FALSE(button("nbInsert")->isEnabled());
    EXPECT_FALSE(button("nbDelete")->isEnabled());
}

TEST(DBNavigator, VisibleButtonsShareTheWidthEvenly)
{
    TDBNavigator navigator;
    // Nine visible buttons in 180 pixels get 20 each. After Refresh is added and the width grows
    // to 200, ten buttons get 20 each, with Refresh last at x = 180, after the nine others.
    navigator.SetVisibleButtons(nbFirst | nbPrior | nbNext | nbLast | nbInsert | nbDelete | nbEdit |
                                nbPost | nbCancel);
    navigator.setFixedWidth(180);
    navigator.show();
    auto *refresh = navigator.findChild<QToolButton *>("nbRefresh");
    auto *first = navigator.findChild<QToolButton *>("nbFirst");
    EXPECT_FALSE(refresh->isVisible());
    EXPECT_EQ(first->width(), 20);
    navigator.SetVisibleButtons(navigator.VisibleButtons() | nbRefresh);
    navigator.setFixedWidth(200);
    EXPECT_TRUE(refresh->isVisible());
    EXPECT_EQ(refresh->width(), 20);
    EXPECT_EQ(refresh->x(), 180);
}
