#include "test_grid_support.h"
#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DBNavigator.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"
#include "platform/ui/Memo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using Kind = RecordingDialogs::Kind;

// A text typed into a cell of the grid and not confirmed: the cell editor is
// still open when the user acts.
class TypedEdit : public GridWindow
{
public:
    // Three rows; v of the second one refuses "refused".
    TfrmCorvanemain &startShowing(View view, bool autoEdit = true)
    {
        // A new window on a new database file, as at the first start.
        DiscardForAFirstStart();
        startWithLists(
            "CREATE TABLE s(id INTEGER PRIMARY KEY, v VARCHAR(10) CHECK (v <> 'refused'),"
            " w VARCHAR(10));"
            "INSERT INTO s VALUES (1, 'one', 'a'), (2, 'two', 'b'), (3, 'three', 'c');");
        return showEditable(view, "s", "SELECT * FROM s", autoEdit);
    }

    TDBGrid *grid() { return win().DBGrid1; }
    TDataSet *dataSet() { return win().GridDataSet(); }

    // On the second row: F2, Ctrl+A and the text, without Return.
    void typeIntoSecondRow(const QString &text, int column = 1)
    {
        goToCell(1, column);
        key(Qt::Key_F2);
        ASSERT_NE(cellEditor(), nullptr);
        key(Qt::Key_A, Qt::ControlModifier);
        keys(text);
        ASSERT_NE(cellEditor(), nullptr);
        ASSERT_EQ(cellEditor()->text(), text);
    }

    void focusSqlTab() { win().ActiveSQLMemo()->setFocus(); }
    QToolButton *button(const char *name)
    {
        return win().DBNavigator1->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    QString indicator(int row)
    {
        return grid()->model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    }
    void clickRow(int row)
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }

    QString fileRows()
    {
        return SecondConnection(databasePath())
            .text("SELECT group_concat(id || v, ' ') FROM (SELECT * FROM s ORDER BY id)");
    }
    QString shownText() const { return dialogs.texts().join("|"); }
};

const QString Editing = QStringLiteral("I");
const QString Current = QString(QChar(0x25B6));

} // namespace

TEST_F(TypedEdit, TheFirstTypedCharacterStartsTheEditWhereAutoEditAllowsIt)
{
    for (const View view : {View::TableView, View::LiveResult}) {
        SCOPED_TRACE(view == View::TableView ? "table view" : "live result");

        // Opening the editor starts nothing; the first character does.
        TfrmCorvanemain &w = startShowing(view);
        int afterEdit = 0;
        dataSet()->AfterEdit = [&afterEdit](TDataSet *) { ++afterEdit; };
        int stateEvents = 0;
        QObject::connect(w.DataSource1, &TDataSource::stateChanged, [&] { ++stateEvents; });
        goToCell(1, 1);
        key(Qt::Key_F2);
        ASSERT_NE(cellEditor(), nullptr);
        EXPECT_EQ(dataSet()->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(indicator(1), Current);
        EXPECT_FALSE(button("nbPost")->isEnabled());
        EXPECT_FALSE(button("nbCancel")->isEnabled());
        EXPECT_EQ(afterEdit, 0);

        keys("x");
        EXPECT_EQ(dataSet()->State(), TDataSetState::dsEdit);
        EXPECT_EQ(indicator(1), Editing);
        EXPECT_TRUE(button("nbPost")->isEnabled());
        EXPECT_TRUE(button("nbCancel")->isEnabled());
        EXPECT_FALSE(button("nbEdit")->isEnabled());
        EXPECT_EQ(afterEdit, 1);
        EXPECT_EQ(stateEvents, 1);
        keys("y");
        EXPECT_EQ(afterEdit, 1);
        // F2 selects the cell's text, so the first key replaces it.
        EXPECT_EQ(cellEditor()->text(), "xy");
        EXPECT_EQ(fileRows(), "1one 2two 3three");

        // A key on a cell opens its editor with that key.
        startShowing(view);
        goToCell(2, 2);
        keys("z");
        ASSERT_NE(cellEditor(), nullptr);
        EXPECT_EQ(cellEditor()->text(), "z");
        EXPECT_EQ(dataSet()->State(), TDataSetState::dsEdit);
        EXPECT_EQ(indicator(2), Editing);

        // Without auto edit a key opens no editor: the record stays as it is.
        startShowing(view, false);
        goToCell(1, 1);
        keys("z");
        key(Qt::Key_F2);
        EXPECT_EQ(cellEditor(), nullptr);
        EXPECT_EQ(dataSet()->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(indicator(1), Current);
        EXPECT_FALSE(button("nbPost")->isEnabled());

        // ... unless the record is in edit mode already.
        button("nbEdit")->click();
        ASSERT_EQ(dataSet()->State(), TDataSetState::dsEdit);
        goToCell(1, 1);
        keys("z");
        ASSERT_NE(cellEditor(), nullptr);
        EXPECT_EQ(cellEditor()->text(), "z");
        EXPECT_EQ(dataSet()->State(), TDataSetState::dsEdit);
        button("nbPost")->click();
        EXPECT_EQ(fileRows(), "1one 2z 3three");
        EXPECT_TRUE(dialogs.shown.isEmpty()) << shownText().toStdString();
    }
}

namespace {

// What the user does with "typed" in the open editor of the second row.
struct Act
{
    const char *name;
    std::function<void(TypedEdit &)> run;
    const char *file; // what the file holds afterwards
    int recNo;        // the record the dataset is on afterwards
    TDataSetState state;
};

} // namespace

namespace {

std::function<void(TypedEdit &)> Click(const char *name)
{
    return [name](TypedEdit &t) { t.button(name)->click(); };
}

std::function<void(TypedEdit &)> Press(Qt::Key key)
{
    return [key](TypedEdit &t) { t.key(key); };
}

const TDataSetState Browse = TDataSetState::dsBrowse;
const TDataSetState Edit = TDataSetState::dsEdit;

const Act Acts[] = {
    {"First", Click("nbFirst"), "1one 2typed 3three", 1, Browse},
    {"Prior", Click("nbPrior"), "1one 2typed 3three", 1, Browse},
    {"Next", Click("nbNext"), "1one 2typed 3three", 3, Browse},
    {"Last", Click("nbLast"), "1one 2typed 3three", 3, Browse},
    // Posted before the re-read that the insert starts.
    {"Insert", Click("nbInsert"), "1one 2typed 3three", 2, TDataSetState::dsInsert},
    {"Post", Click("nbPost"), "1one 2typed 3three", 2, Browse},
    {"Refresh", Click("nbRefresh"), "1one 2typed 3three", 2, Browse},
    {"Cancel", Click("nbCancel"), "1one 2two 3three", 2, Browse},
    // The row goes, and what was typed into it with it.
    {"Delete", Click("nbDelete"), "1one 3three", 2, Browse},
    // Already editing: the text stays in the editor.
    {"Edit", Click("nbEdit"), "1one 2two 3three", 2, Edit},
    {"Down", Press(Qt::Key_Down), "1one 2typed 3three", 3, Browse},
    {"Up", Press(Qt::Key_Up), "1one 2typed 3three", 1, Browse},
    {"a click on another row", [](TypedEdit &t) { t.clickRow(0); }, "1one 2typed 3three", 1,
     Browse},
    // Another cell of the same row: the record holds the text, not yet posted.
    {"Tab", Press(Qt::Key_Tab), "1one 2two 3three", 2, Edit},
    {"Esc", Press(Qt::Key_Escape), "1one 2two 3three", 2, Browse},
};

} // namespace

TEST_F(TypedEdit, EveryNavigatorButtonAndRowMovePostsOrDropsTheTypedText)
{
    for (const View view : {View::TableView, View::LiveResult}) {
        for (const Act &act : Acts) {
            SCOPED_TRACE(std::string(act.name) +
                         (view == View::TableView ? ", table view" : ", live result"));
            startShowing(view);
            typeIntoSecondRow("typed");
            dialogs.answers = {mrOk}; // the delete's question

            act.run(*this);

            EXPECT_EQ(fileRows(), act.file);
            EXPECT_EQ(dataSet()->RecNo(), act.recNo);
            EXPECT_EQ(dataSet()->State(), act.state);
            EXPECT_FALSE(dialogs.shown.size() > (QByteArray(act.name) == "Delete" ? 1 : 0))
                << shownText().toStdString();
            if (act.state == TDataSetState::dsBrowse) {
                // Nothing typed waits anywhere any more.
                EXPECT_EQ(cellEditor(), nullptr);
                button("nbRefresh")->click();
                EXPECT_EQ(fileRows(), act.file);
            }
            if (QByteArray(act.name) == "Cancel" || QByteArray(act.name) == "Esc") {
                EXPECT_EQ(dataSet()->FieldByName("v")->AsString(), "two");
            }
        }
    }
}

TEST_F(TypedEdit, FirstOnTheFirstRowAndLastOnTheLastPostToo)
{
    const struct
    {
        int row;
        const char *button;
        const char *file;
    } cases[] = {
        {0, "nbFirst", "1typed 2two 3three"},
        {2, "nbLast", "1one 2two 3typed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        startShowing(View::LiveResult);
        // Reached from another row, as a click gets there: the button is enabled.
        goToCell(1, 1);
        goToCell(c.row, 1);
        keys("typed");
        ASSERT_TRUE(button(c.button)->isEnabled());

        button(c.button)->click();

        EXPECT_EQ(fileRows(), c.file);
        EXPECT_EQ(dataSet()->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(dataSet()->RecNo(), c.row + 1);
    }
}

TEST_F(TypedEdit, APostTheFileRefusesStopsTheActAndTheTextStays)
{
    const char *const posting[] = {"First", "Prior",   "Next", "Last", "Insert",
                                   "Post",  "Refresh", "Down", "Up",   "a click on another row"};
    for (const View view : {View::TableView, View::LiveResult}) {
        for (const Act &act : Acts) {
            if (std::find_if(std::begin(posting), std::end(posting), [&](const char *name) {
                    return QByteArray(name) == act.name;
                }) == std::end(posting))
                continue;
            SCOPED_TRACE(std::string(act.name) +
                         (view == View::TableView ? ", table view" : ", live result"));
            startShowing(view);
            typeIntoSecondRow("refused");

            act.run(*this);

            ASSERT_EQ(dialogs.shown.size(), 1) << shownText().toStdString();
            EXPECT_EQ(dialogs.last().kind, Kind::ShowException);
            EXPECT_TRUE(dialogs.last().text.contains("CHECK constraint failed"));
            EXPECT_EQ(dataSet()->RecNo(), 2);
            EXPECT_EQ(dataSet()->RecordCount(), 3);
            EXPECT_EQ(dataSet()->State(), TDataSetState::dsEdit);
            EXPECT_EQ(dataSet()->FieldByName("v")->AsString(), "refused");
            EXPECT_EQ(indicator(1), Editing);
            EXPECT_EQ(fileRows(), "1one 2two 3three");
        }
    }
}

namespace {

// While it shows, a real box is the active window, so the cell editor loses
// the focus; the main window gets it back when the box closes.
void TakeTheFocusAsABoxDoes()
{
    QWidget *window = QApplication::activeWindow();
    {
        QDialog box(window);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QApplication::setActiveWindow(&box);
    }
    QApplication::setActiveWindow(window);
}

} // namespace

// "typed" in the integer key: its field refuses it before anything is posted.
// Whatever the user did stops at one box, the record stays in edit mode on its
// row, and the editor keeps the text to be mended, as it does where the file
// refuses a post.
TEST_F(TypedEdit, AValueItsFieldRefusesStopsTheActWithOneBoxAndTheEditorKeepsTheText)
{
    std::vector<Act> acts;
    for (const Act &act : Acts)
        if (QByteArray(act.name) != "Cancel" && QByteArray(act.name) != "Delete" &&
            QByteArray(act.name) != "Edit" && QByteArray(act.name) != "Esc")
            acts.push_back(act);
    acts.push_back({"Return", Press(Qt::Key_Return), "", 2, Edit});
    acts.push_back(
        {"the focus to the SQL tab", [](TypedEdit &t) { t.focusSqlTab(); }, "", 2, Edit});
    for (const View view : {View::TableView, View::LiveResult}) {
        for (const Act &act : acts) {
            SCOPED_TRACE(std::string(act.name) +
                         (view == View::TableView ? ", table view" : ", live result"));
            startShowing(view);
            typeIntoSecondRow("typed", 0);
            dialogs.onBox = [](const RecordingDialogs::Shown &) { TakeTheFocusAsABoxDoes(); };

            act.run(*this);
            EXPECT_TRUE(QTest::qWaitFor([&] { return grid()->currentIndex().row() == 1; }));
            QCoreApplication::processEvents();

            EXPECT_EQ(dialogs.shown.size(), 1) << shownText().toStdString();
            EXPECT_EQ(dialogs.last().text, "'typed' is not a valid integer value");
            EXPECT_EQ(dataSet()->RecNo(), 2);
            EXPECT_EQ(dataSet()->RecordCount(), 3);
            EXPECT_EQ(dataSet()->State(), TDataSetState::dsEdit);
            EXPECT_EQ(indicator(1), Editing);
            EXPECT_TRUE(cellEditor() && cellEditor()->text() == "typed");
            EXPECT_EQ(grid()->currentIndex().column(), 0);
            EXPECT_EQ(fileRows(), "1one 2two 3three");
            dialogs.onBox = nullptr;
        }
    }
}
