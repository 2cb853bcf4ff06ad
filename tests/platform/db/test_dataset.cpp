/*
 * Tests TDataSet behaviour through a TLiteQuery on a small table. They cover cursor movement and
 * its Bof/Eof ends, what closed or browsing datasets refuse, the order of Before/After events,
 * aborting from a Before event, inserting and cancelling, posting on a cursor move, editing an
 * empty result, and TDataSource change notices. The DataSetTest fixture creates t with rows
 * (1,'a'), (2,'b'), (3,'c'), sets the query's SQL without opening it, and hooks every event so
 * each firing adds its name to events. Each test opens the query itself, so BeforeOpen and
 * AfterOpen are recorded too.
 */
#include "DbFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/DataSource.h"

namespace {

// A table of three named rows and a query on it that records its events.
class DataSetTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                           "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c');");
        query.SetConnection(&connection);
        query.SetSQLText("SELECT * FROM t ORDER BY id");
        // The table of event pointers lets one loop assign all fourteen handlers; each handler
        // keeps its own copy of the name.
        for (auto [event, name] : std::initializer_list<std::pair<TDataSet::Event *, const char *>>{
                 {&query.BeforeOpen, "BeforeOpen"},
                 {&query.AfterOpen, "AfterOpen"},
                 {&query.BeforeClose, "BeforeClose"},
                 {&query.AfterClose, "AfterClose"},
                 {&query.BeforeInsert, "BeforeInsert"},
                 {&query.AfterInsert, "AfterInsert"},
                 {&query.BeforeEdit, "BeforeEdit"},
                 {&query.AfterEdit, "AfterEdit"},
                 {&query.BeforePost, "BeforePost"},
                 {&query.AfterPost, "AfterPost"},
                 {&query.BeforeCancel, "BeforeCancel"},
                 {&query.AfterCancel, "AfterCancel"},
                 {&query.BeforeDelete, "BeforeDelete"},
                 {&query.AfterDelete, "AfterDelete"}}) {
            const QString text = QString::fromLatin1(name);
            *event = [this, text](TDataSet *) { events << text; };
        }
    }

    // Walks the whole result from First until Eof, collecting names, then puts the cursor back on
    // the record it started from, so a test can check the order without losing its place. It is
    // called after Post, while browsing.
    QStringList Names()
    {
        QStringList names;
        const int recNo = query.RecNo();
        for (query.First(); !query.Eof(); query.Next())
            names << query.FieldByName("name")->AsString();
        query.SetRecNo(recNo);
        return names;
    }

    TLiteQuery query;
    QStringList events;
};

} // namespace

TEST_F(DataSetTest, CursorMovesAndReportsItsEnds)
{
    query.Open();
    // RecNo counts from 1. After two Next calls the cursor is on 3; a third Next sets Eof but
    // leaves RecNo at 3.
    EXPECT_EQ(query.RecNo(), 1);
    EXPECT_TRUE(query.Bof());
    EXPECT_FALSE(query.Eof());
    query.Next();
    query.Next();
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_FALSE(query.Eof());
    query.Next();
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecNo(), 3);
    query.Prior();
    EXPECT_EQ(query.FieldByName("name")->AsString(), "b");
    // From record 2, only one step back is possible, so MoveBy(-5) returns -1, the distance
    // actually moved, and sets Bof.
    EXPECT_EQ(query.MoveBy(-5), -1);
    EXPECT_TRUE(query.Bof());
    query.Last();
    // Last also sets Eof.
    EXPECT_TRUE(query.Eof());
    query.SetRecNo(2);
    EXPECT_EQ(query.FieldByName("id")->AsInteger(), 2);
    EXPECT_EQ(ErrorOf([&] { query.FieldByName("nope"); }), "Field 'nope' not found");
    // FindField matches names without regard to case, while FieldByName throws for a name that
    // does not exist.
    EXPECT_EQ(query.FindField("NAME"), query.Field(1));
}

TEST_F(DataSetTest, ClosedAndBrowsingDataSetsRefuseWhatTheyCannotDo)
{
    // A closed dataset refuses both navigation and edits.
    EXPECT_EQ(ErrorOf([&] { query.Next(); }), "Cannot perform this operation on a closed dataset");
    EXPECT_EQ(ErrorOf([&] { query.Edit(); }), "Cannot perform this operation on a closed dataset");
    query.Open();
    EXPECT_EQ(ErrorOf([&] { query.FieldByName("name")->SetAsString("x"); }),
              "Dataset not in edit or insert mode");
    EXPECT_EQ(ErrorOf([&] { query.Post(); }), "Dataset not in edit or insert mode");
    query.Close();
    // ReadOnly is set while closed and takes effect on the next Open, after which Edit is refused.
    query.SetReadOnly(true);
    query.Open();
    EXPECT_EQ(ErrorOf([&] { query.Edit(); }), "Cannot modify a read-only dataset");
}

TEST_F(DataSetTest, EventsRunInTheirOrder)
{
    query.Open();
    query.Edit();
    query.FieldByName("name")->SetAsString("A");
    query.Post();
    query.Insert();
    query.Cancel();
    // Insert then Cancel leaves the cursor on record 1, which now holds 'A', so this Delete
    // removes it and b,c remain in the file.
    query.Delete();
    query.Close();
    EXPECT_EQ(events, QStringList({"BeforeOpen", "AfterOpen", "BeforeEdit", "AfterEdit",
                                   "BeforePost", "AfterPost", "BeforeInsert", "AfterInsert",
                                   "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete",
                                   "BeforeClose", "AfterClose"}));
    EXPECT_EQ(Scalar("SELECT group_concat(name) FROM t").toString(), "b,c");
}

TEST_F(DataSetTest, AbortInABeforeEventCancelsSilently)
{
    query.Open();
    query.SetRecNo(2);
    // Each handler calls Abort, which throws EAbort out of the operation and drops it with no
    // other effect.
    query.BeforeInsert = [](TDataSet *) { Abort(); };
    query.BeforeDelete = [](TDataSet *) { Abort(); };
    query.BeforePost = [](TDataSet *) { Abort(); };
    EXPECT_THROW(query.Insert(), EAbort);
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_THROW(query.Delete(), EAbort);
    EXPECT_EQ(query.RecordCount(), 3);
    query.Edit();
    query.FieldByName("name")->SetAsString("B");
    EXPECT_THROW(query.Post(), EAbort);
    // After the aborted Post the dataset stays in edit with the file unchanged, so the edit can
    // still be posted or cancelled.
    EXPECT_EQ(query.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Scalar("SELECT name FROM t WHERE id = 2").toString(), "b");
}

TEST_F(DataSetTest, InsertMayRefreshFirstAndPutsTheNewRowAtTheCursor)
{
    query.Open();
    query.SetRecNo(2);
    // BeforeInsert adds row 0 and refreshes. Insert then places the new row at record 2 of the
    // refreshed result, before 'a', so the count is 4 plus the new row, which is 5.
    query.BeforeInsert = [&](TDataSet *) {
        connection.ExecSQL("INSERT INTO t VALUES (0, 'zero')");
        query.Refresh();
    };
    query.Insert();
    EXPECT_EQ(query.State(), TDataSetState::dsInsert);
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(query.RecordCount(), 5);
    EXPECT_TRUE(query.FieldByName("name")->IsNull());
    query.FieldByName("name")->SetAsString("new");
    query.Post();
    EXPECT_EQ(Names(), QStringList({"zero", "new", "a", "b", "c"}));
    EXPECT_EQ(query.RecNo(), 2);
    // The new row got the key 4, one above the largest key 3, so the posted row is what the cursor
    // now shows.
    EXPECT_EQ(query.FieldByName("id")->AsInteger(), 4);
}

TEST_F(DataSetTest, CancelledOrUntouchedInsertLeavesNoRow)
{
    // A new row is dropped both by Cancel and by moving away before any field was set; the cursor
    // then stands on 'c' and the file still holds three rows.
    query.Open();
    query.Insert();
    query.Cancel();
    EXPECT_EQ(query.RecordCount(), 3);
    query.Insert();
    query.Last(); // leaving an untouched new row drops it
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(query.FieldByName("name")->AsString(), "c");
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toLongLong(), 3);
}

TEST_F(DataSetTest, MovingTheCursorPostsAPendingEdit)
{
    query.Open();
    query.Edit();
    query.FieldByName("name")->SetAsString("A");
    // Next while in edit first posts the change, then moves: the dataset is browsing again and the
    // file holds 'A' for id 1.
    query.Next();
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(Scalar("SELECT name FROM t WHERE id = 1").toString(), "A");
}

TEST_F(DataSetTest, EditOfAnEmptyDataSetInserts)
{
    connection.ExecSQL("DELETE FROM t");
    query.Open();
    // With no records, Edit switches to insert instead of failing, so the posted value becomes the
    // table's only row.
    query.Edit();
    EXPECT_EQ(query.State(), TDataSetState::dsInsert);
    query.FieldByName("name")->SetAsString("only");
    query.Post();
    EXPECT_EQ(Scalar("SELECT name FROM t").toString(), "only");
}

TEST_F(DataSetTest, DataSourceReportsDataChanges)
{
    TDataSource source;
    int changes = 0;
    source.OnDataChange = [&](TField *) { ++changes; };
    source.SetDataSet(&query);
    // Binding a closed dataset sends no notice, opening sends at least one, and binding the same
    // open dataset again sends exactly one.
    EXPECT_EQ(changes, 0); // bound while closed
    query.Open();
    EXPECT_GE(changes, 1);
    changes = 0;
    source.SetDataSet(&query); // the same open dataset again
    EXPECT_EQ(changes, 1);
    // Each action must send at least one notice; the counter is reset before the action runs.
    const auto expectChange = [&](const char *what, const std::function<void()> &action) {
        changes = 0;
        action();
        EXPECT_GE(changes, 1) << what;
    };
    expectChange("move", [&] { query.Next(); });
    expectChange("edit and post", [&] {
        query.Edit();
        query.FieldByName("name")->SetAsString("x");
        // Reset again so that only the notices from Post count for this case, not those from Edit
        // or the field write.
        changes = 0;
        query.Post();
    });
    expectChange("insert", [&] { query.Insert(); });
    expectChange("cancel", [&] { query.Cancel(); });
    expectChange("delete", [&] { query.Delete(); });
    expectChange("refresh", [&] { query.Refresh(); });
}
