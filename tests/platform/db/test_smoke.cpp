/*
 * Takes one table through open, field typing, edit and write-back: the integer primary key becomes
 * an auto-increment field, TEXT a memo, and an edit posted on the second row reaches id 2.
 */
#include "DbFixture.h"

TEST_F(DbTest, Smoke)
{
    connection.ExecSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, v REAL);"
                       "INSERT INTO t(name, v) VALUES ('a', 1.5), ('b', 2);");
    auto q = Query("SELECT * FROM t");
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->Field(0)->DataType(), TFieldType::ftAutoInc);
    EXPECT_EQ(q->Field(1)->DisplayText(), "(MEMO)");
    EXPECT_TRUE(q->CanModify());
    q->Next();
    q->Edit();
    q->FieldByName("name")->SetAsString("changed");
    q->Post();
    EXPECT_EQ(Scalar("SELECT name FROM t WHERE id = 2").toString(), "changed");
}
