/*
 * Drives the grid as a user would: typing into cells, moving between rows and pressing the
 * navigator buttons. It then reads the database file through a separate connection to see what was
 * actually written. A second connection changes rows behind an open table or live result. The
 * tests then check that an edit or delete of a row whose rowid now points elsewhere, or whose
 * columns changed, is refused with the row-not-located message and leaves the file as it was. The
 * fixture records the message boxes and answers the delete confirmation, so each test clears it
 * before the act it checks.
 */
#include "test_grid_support.h"
#include "test_table_view_support.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/LiteQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

using Kind = RecordingDialogs::Kind;

// Adds three helpers to GridWindow: a start with auto-edit on, a file read through its own
// connection, and the recorded box texts joined with '|'.
class GridWriteBack : public GridWindow
{
protected:
    TfrmCorvanemain &startWith(const char *sql)
    {
        TfrmCorvanemain &w = startWithLists(sql);
        // Every test here types straight into cells and depends on AutoEdit being on.
        w.DataSource1->AutoEdit = true;
        return w;
    }

    // A new connection is opened for each read, so the answer comes from the file and not from the
    // rows the grid holds.
    QString file(const QString &sql) { return SecondConnection(databasePath()).text(sql); }
    // The texts of the boxes shown, in order.
    std::string boxes() const { return dialogs.texts().join("|").toStdString(); }
};

// Each row of the view pairs two rows of s (id 1 shows nextv 'two'). The table r has no declared
// key, so its rows are known only by rowid.
const char *const Pairs = "CREATE TABLE s(id INTEGER PRIMARY KEY, v VARCHAR(10));"
                          "INSERT INTO s VALUES (1, 'one'), (2, 'two'), (3, 'three');"
                          "CREATE VIEW pairs AS SELECT s1.id AS id, s2.v AS nextv FROM s s1, s s2"
                          " WHERE s2.id = s1.id + 1;"
                          "CREATE TABLE r(v VARCHAR(10), w INTEGER);"
                          "INSERT INTO r VALUES ('r1', 1), ('r2', 2), ('r3', 3);";

// For the starting data this gives "1one 2two 3three".
const char *const RowsOfS = "SELECT group_concat(id || v, ' ') FROM (SELECT * FROM s ORDER BY id)";
// Each row contributes its rowid, v and w, so the start reads "1r11 2r22 3r33".
const char *const RowsOfR = "SELECT group_concat(rowid || v || w, ' ') FROM r";

} // namespace

TEST_F(GridWriteBack, ALiveResultOfAViewOverTwoRowsOfATableCannotBeTypedInto)
{
    TfrmCorvanemain &w = startWith(Pairs);
    w.chkReqLive->setChecked(true);
    runSql("SELECT * FROM pairs");
    ASSERT_EQ(w.GridDataSet(), static_cast<TDataSet *>(w.LiteQuery1));
    // Shows that the first result row really joins two rows of s.
    ASSERT_EQ(w.LiteQuery1->FieldByName("nextv")->AsString(), "two");
    dialogs.clear();

    goToCell(0, 1);
    keys("NEW");
    key(Qt::Key_Down);

    // A row built from two base rows must not be editable. No editor opens, the dataset stays in
    // browse, the navigator's edit button is off, no box appears, and s is unchanged.
    EXPECT_EQ(cellEditor(), nullptr);
    EXPECT_FALSE(w.LiteQuery1->CanModify());
    EXPECT_EQ(w.LiteQuery1->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(w.DBNavigator1->findChild<QWidget *>("nbEdit")->isEnabled());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(file(RowsOfS), "1one 2two 3three");
}

TEST_F(GridWriteBack, ARowAnotherProgramReplacedIsNeitherOverwrittenNorDeleted)
{
    TfrmCorvanemain &w = startWith(Pairs);
    OpenListedTable(w, "r");
    ASSERT_TRUE(w.LiteTable1->CanModify());
    // The row shown third gives its rowid to the other program's new row.
    ASSERT_TRUE(SecondConnection(databasePath())
                    .exec("DELETE FROM r WHERE w = 3; INSERT INTO r VALUES ('intruder', 99);"));
    dialogs.clear();

    // Moving up posts the edit. It must be refused, because rowid 3 now holds the intruder, and
    // the row stays in edit with the typed value.
    goToCell(2, 0);
    keys("mine");
    ASSERT_NE(cellEditor(), nullptr);
    key(Qt::Key_Up);

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, Kind::ShowException);
    EXPECT_EQ(dialogs.last().text,
              "Row cannot be located for updating. The row may have been changed or deleted.");
    EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsEdit);
    EXPECT_EQ(w.LiteTable1->RecNo(), 3);
    EXPECT_EQ(w.LiteTable1->FieldByName("v")->AsString(), "mine");
    // The intruder's row keeps its values, so nothing was written.
    EXPECT_EQ(file(RowsOfR), "1r11 2r22 3intruder99");

    // Esc gives the row back as read; the delete is refused the same way.
    key(Qt::Key_Escape);
    // Esc cancels the edit and reloads the row as read, with "r3".
    ASSERT_EQ(w.LiteTable1->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.LiteTable1->FieldByName("v")->AsString(), "r3");
    dialogs.clear();
    // This answer accepts the "Delete record?" prompt that Ctrl+Delete shows first.
    dialogs.answers = {mrOk};
    key(Qt::Key_Delete, Qt::ControlModifier);

    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.shown.first().text, "Delete record?");
    EXPECT_EQ(dialogs.last().kind, Kind::ShowException);
    EXPECT_EQ(dialogs.last().text,
              "Row cannot be located for deleting. The row may have been changed or deleted.");
    // The grid keeps all three rows, so the refused delete was not applied locally either.
    EXPECT_EQ(w.LiteTable1->RecordCount(), 3);
    EXPECT_EQ(file(RowsOfR), "1r11 2r22 3intruder99");
}

namespace {

// A column of the table nulls, whose second row is NULL throughout.
struct NullCell
{
    const char *column;
    // This flag is false for the one column whose editor is not the grid's line edit.
    bool typedInto; // memo cells have their own editor, not the grid's
};

// t is declared TEXT, the only column here without the grid's editor; u and m have no declared
// type.
const NullCell NullCells[] = {
    {"s", true}, {"c", true}, {"ws", true}, {"t", false}, {"i", true}, {"r", true},
    {"n", true}, {"b", true}, {"d", true},  {"dt", true}, {"u", true}, {"m", true},
};

} // namespace

// F2 opens the editor on a NULL cell with an empty text, Return closes it, and post writes. An
// unchanged empty text must not be stored as '', in either the table view or the live result.
TEST_F(GridWriteBack, F2AndReturnOnANullCellLeaveItNull)
{
    TfrmCorvanemain &w = startWith(
        "CREATE TABLE nulls(id INTEGER PRIMARY KEY, s VARCHAR(10), c CHAR(5), ws NVARCHAR(10),"
        " t TEXT, i INTEGER, r REAL, n NUMERIC, b BOOLEAN, d DATE, dt DATETIME, u, m);"
        "INSERT INTO nulls VALUES (1, 'x', 'x', 'x', 'x', 1, 1.5, 1, 1, '2024-01-02',"
        " '2024-01-02 03:04:05', 7, 2.5), (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
        " NULL, NULL, NULL, NULL);");
    // The table view runs first, then the live result; the dataset is fetched again for each.
    for (const bool live : {false, true}) {
        if (live) {
            w.chkReqLive->setChecked(true);
            runSql("SELECT * FROM nulls");
        } else {
            OpenListedTable(w, "nulls");
        }
        TDataSet *dataSet = w.GridDataSet();
        ASSERT_TRUE(dataSet->CanModify());
        dialogs.clear();
        for (const NullCell &cell : NullCells) {
            SCOPED_TRACE(std::string(cell.column) + (live ? " live" : " table view"));
            // The grid column is taken from the field's index, because the grid shows the fields
            // in their order.
            goToCell(1, dataSet->FieldByName(cell.column)->Index());
            key(Qt::Key_F2);
            QLineEdit *editor = cellEditor();
            EXPECT_EQ(editor != nullptr, cell.typedInto);
            if (editor) {
                EXPECT_EQ(editor->text(), "");
            }
            key(Qt::Key_Return);
            click("nbPost");
            // The state being browse again shows that the post went through.
            EXPECT_EQ(dataSet->State(), TDataSetState::dsBrowse);
            EXPECT_TRUE(dataSet->FieldByName(cell.column)->IsNull());
            // An empty text and NULL look alike in the grid, so the stored type is read from the
            // file.
            EXPECT_EQ(file(QString("SELECT typeof(%1) FROM nulls WHERE id = 2").arg(cell.column)),
                      "null");
        }
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    }

    // A text that differs from the one shown is still written: emptying a
    // cell that held text stores the empty text.
    goToCell(0, w.GridDataSet()->FieldByName("s")->Index());
    key(Qt::Key_F2);
    ASSERT_NE(cellEditor(), nullptr);
    cellEditor()->clear();
    key(Qt::Key_Return);
    click("nbPost");
    // "text''" is a TEXT value holding the empty string, as opposed to NULL.
    EXPECT_EQ(file("SELECT typeof(s) || quote(s) FROM nulls WHERE id = 1"), "text''");
}

namespace {

// The other process's change, then the user's edit of v in the row that
// showed w.
struct RowMovedAway
{
    const char *name;
    // The SQL that the other connection runs after the table is opened.
    const char *change;
    // The w of the row the user edits. Rows are inserted with w 1 to 4, so that row is grid row w
    // - 1.
    int w;
    // The file in w order after the refused edit.
    const char *file;
};

// In the first case, VACUUM gives rows w 2 to 4 the rowids 1 to 3, so rowid 3, which was read with
// w 3, now holds w 4 with the same v. In the second case, the new row gets the freed rowid 4.
const RowMovedAway RowsMovedAway[] = {
    {"VACUUM renumbered the rowids", "DELETE FROM r WHERE w = 1; VACUUM;", 3, "same2 same3 same4"},
    {"a new row of equal value took the rowid",
     "DELETE FROM r WHERE w = 4; INSERT INTO r VALUES ('same', 99);", 4,
     "same1 same2 same3 same99"},
};

} // namespace

// Every row has v 'same', so a match on v alone could not tell them apart. The edit must be
// refused in both cases.
TEST_F(GridWriteBack, AnEditOfARowFoundByItsBareRowidNeverReachesAnotherRow)
{
    for (const RowMovedAway &c : RowsMovedAway) {
        SCOPED_TRACE(c.name);
        // A new window on a new database file, as at the first start.
        DiscardForAFirstStart();
        TfrmCorvanemain &w =
            startWith("CREATE TABLE r(v VARCHAR(10), w INTEGER);"
                      "INSERT INTO r VALUES ('same', 1), ('same', 2), ('same', 3), ('same', 4);");
        OpenListedTable(w, "r");
        ASSERT_TRUE(SecondConnection(databasePath()).exec(c.change));
        dialogs.clear();

        goToCell(c.w - 1, 0);
        keys("mine");
        key(Qt::Key_Up);

        ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
        EXPECT_EQ(dialogs.last().text,
                  "Row cannot be located for updating. The row may have been changed or deleted.");
        // After the refusal, the row stays in edit with the user's text.
        EXPECT_EQ(w.LiteTable1->State(), TDataSetState::dsEdit);
        EXPECT_EQ(file("SELECT group_concat(v || w, ' ') FROM (SELECT * FROM r ORDER BY w)"),
                  c.file);
    }
}

TEST_F(GridWriteBack, ATextThatIsNotUtf8IsEditedAndDeletedInTheGrid)
{
    // The stored bytes FF41 and FF42 are not valid UTF-8. The edit must still replace the first
    // row and the delete must still remove the second.
    TfrmCorvanemain &w = startWith("CREATE TABLE o(id INTEGER PRIMARY KEY, t VARCHAR(10));"
                                   "INSERT INTO o VALUES (1, CAST(x'ff41' AS TEXT)),"
                                   " (2, CAST(x'ff42' AS TEXT));");
    w.chkReqLive->setChecked(true);
    runSql("SELECT * FROM o");
    ASSERT_TRUE(w.LiteQuery1->CanModify());
    dialogs.clear();

    goToCell(0, 1);
    keys("mine");
    // Typing alone put the row into edit, so the post is made without leaving the cell.
    click("nbPost");
    EXPECT_EQ(file("SELECT group_concat(hex(t), ' ') FROM o"), "6D696E65 FF42");

    goToCell(1, 1);
    dialogs.answers = {mrOk};
    click("nbDelete");
    EXPECT_EQ(file("SELECT group_concat(hex(t), ' ') FROM o"), "6D696E65");
    // The confirmation is the only box, so the delete was not refused.
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.last().text, "Delete record?");
}

namespace {

// Four rows of a table without a declared key that differ only in the
// columns w and h; the user acts on v of the row read under `rowid`.
const char *const HiddenColumns =
    "DROP TABLE IF EXISTS r; CREATE TABLE r(v VARCHAR(10), w INTEGER, h VARCHAR(10));"
    "INSERT INTO r VALUES ('same', 1, 'h1'), ('same', 2, 'h2'), ('same', 3, 'h3'),"
    " ('same', 4, 'h4');";
// Ordered by w, so the text does not depend on the rowids the changes leave.
const char *const RowsOfHidden =
    "SELECT group_concat(v || w || h, ' ') FROM (SELECT * FROM r ORDER BY w)";
const QString NotLocatedForUpdating =
    "Row cannot be located for updating. The row may have been changed or deleted.";
const QString NotLocatedForDeleting =
    "Row cannot be located for deleting. The row may have been changed or deleted.";

struct OtherProcessChange
{
    const char *name;
    const char *change;
    // The row acted on, which is also grid row rowid - 1.
    int rowid;
    const char *untouched; // the file after the change, when the user's act is refused
    // Where the result shows every column: the file after the edit and after
    // the delete; null where they are refused.
    const char *edited;
    const char *deleted;
};

// Only "nothing changed" lets the edit and the delete through, for example rowid 3 becoming
// "mine3h3". A reused rowid, renumbered rowids or a changed h must all leave the untouched file.
const OtherProcessChange OtherProcessChanges[] = {
    {"a new row took the freed rowid",
     "DELETE FROM r WHERE w = 4; INSERT INTO r VALUES ('same', 99, 'theirs');", 4,
     "same1h1 same2h2 same3h3 same99theirs", nullptr, nullptr},
    {"VACUUM renumbered the rowids", "DELETE FROM r WHERE w = 1; VACUUM;", 3,
     "same2h2 same3h3 same4h4", nullptr, nullptr},
    {"a column the result does not show changed", "UPDATE r SET h = 'theirs' WHERE w = 3", 3,
     "same1h1 same2h2 same3theirs same4h4", nullptr, nullptr},
    {"nothing changed", "", 3, "same1h1 same2h2 same3h3 same4h4", "same1h1 same2h2 mine3h3 same4h4",
     "same1h1 same2h2 same4h4"},
};

struct ResultShown
{
    const char *sql;
    bool showsEveryColumn;
};

// The result with only rowid and v is expected to be read-only; the one with every column,
// editable.
const ResultShown ResultsShown[] = {
    {"SELECT rowid, v FROM r", false},
    {"SELECT rowid, v, w, h FROM r", true},
};

} // namespace

TEST_F(GridWriteBack, ARowFoundByItsBareRowidIsWrittenOrDeletedOnlyWhereItsWholeRowIsAsRead)
{
    TfrmCorvanemain &w = startWith(nullptr);
    w.chkReqLive->setChecked(true);
    // One connection serves the whole test, to reset the table and make the changes.
    SecondConnection other(databasePath());
    for (const ResultShown &result : ResultsShown) {
        for (const OtherProcessChange &c : OtherProcessChanges) {
            SCOPED_TRACE(QString("%1, %2").arg(result.sql, c.name).toStdString());
            // The table is rebuilt before each case, so every case reads the same four rows.
            ASSERT_TRUE(other.exec(HiddenColumns));
            runSql(result.sql);
            ASSERT_EQ(w.GridDataSet(), static_cast<TDataSet *>(w.LiteQuery1));
            ASSERT_EQ(w.LiteQuery1->RecordCount(), 4);
            EXPECT_EQ(w.LiteQuery1->CanModify(), result.showsEveryColumn);
            // The change comes after the read, so the grid holds rows as they were before it.
            ASSERT_TRUE(other.exec(c.change));
            dialogs.clear();

            // The user types into v of the row and moves to the row above.
            goToCell(c.rowid - 1, 1);
            keys("mine");
            key(Qt::Key_Up);
            // A read-only result never writes, so only the editable one can reach the edited file.
            const char *edited = result.showsEveryColumn ? c.edited : nullptr;
            EXPECT_EQ(file(RowsOfHidden).toStdString(), edited ? edited : c.untouched);
            // A refused edit shows the message and stays in edit. Esc returns to browse, so the
            // delete below starts from a clean state.
            if (result.showsEveryColumn && !edited) {
                EXPECT_EQ(boxes(), NotLocatedForUpdating.toStdString());
                EXPECT_EQ(w.LiteQuery1->State(), TDataSetState::dsEdit);
                key(Qt::Key_Escape);
            } else {
                EXPECT_EQ(boxes(), "");
            }
            ASSERT_EQ(w.LiteQuery1->State(), TDataSetState::dsBrowse);
            // Without this reset, the delete would meet the row the edit just wrote.
            if (edited) {
                // The delete starts again from the rows as they were.
                ASSERT_TRUE(other.exec(HiddenColumns));
                runSql(result.sql);
                ASSERT_TRUE(other.exec(c.change));
            }

            // The navigator's delete on the same row.
            goToCell(c.rowid - 1, 1);
            dialogs.clear();
            dialogs.answers = {mrOk};
            click("nbDelete");
            // There are three outcomes. The read-only result shows no box and keeps 4 rows. An
            // allowed delete shows only the prompt and leaves 3 rows. A refused delete adds the
            // not-located message and keeps 4 rows.
            const char *deleted = result.showsEveryColumn ? c.deleted : nullptr;
            if (!result.showsEveryColumn)
                EXPECT_EQ(boxes(), "");
            else if (deleted)
                EXPECT_EQ(boxes(), "Delete record?");
            else
                EXPECT_EQ(boxes(), "Delete record?|" + NotLocatedForDeleting.toStdString());
            EXPECT_EQ(file(RowsOfHidden).toStdString(), deleted ? deleted : c.untouched);
            EXPECT_EQ(w.LiteQuery1->RecordCount(), deleted ? 3 : 4);
        }
    }
}

TEST_F(GridWriteBack, ATextOfALoneSurrogateInAUtf16DatabaseIsEditedAndDeletedInTheGrid)
{
    // 'a', a high surrogate without its low half, 'b': UTF-16LE as stored.
    TfrmCorvanemain &w = startWith("PRAGMA encoding = 'UTF-16le';"
                                   "CREATE TABLE r(t VARCHAR(10), u INTEGER);"
                                   "INSERT INTO r VALUES (CAST(x'610000d86200' AS TEXT), 1),"
                                   " (CAST(x'610000d86300' AS TEXT), 2);");
    // The table view is used here, so the grid's dataset is LiteTable1.
    OpenListedTable(w, "r");
    ASSERT_TRUE(w.LiteTable1->CanModify());
    dialogs.clear();

    // Column 1 is u. The typed "7" replaces its 1 in the first row.
    goToCell(0, 1);
    keys("7");
    key(Qt::Key_Down);
    // No box appears, so the row was found even though its text holds a lone surrogate.
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(file("SELECT group_concat(hex(t) || ':' || u, ' ') FROM r").toStdString(),
              "610000D86200:7 610000D86300:2");

    // Down left the cursor on the second row, so this delete removes the row with u 2.
    dialogs.answers = {mrOk};
    click("nbDelete");
    EXPECT_EQ(boxes(), "Delete record?");
    EXPECT_EQ(file("SELECT group_concat(hex(t) || ':' || u, ' ') FROM r").toStdString(),
              "610000D86200:7");
}
