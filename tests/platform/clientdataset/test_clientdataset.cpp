/*
 * Checks the in-memory table that the column widths use. Creating it needs field definitions
 * first. Rows are appended, edited, cleared and deleted. A string field of size 20 cuts longer
 * text, and a smallint field takes exactly -32768 to 32767 and refuses anything else with
 * EDatabaseError.
 */
#include "platform/clientdataset/ClientDataSet.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

namespace {

// The column-width table of the main window.
void Define(TClientDataSet &table)
{
    table.AddFieldDef("Column", TFieldType::ftString, 20);
    table.AddFieldDef("Width", TFieldType::ftSmallint);
    table.CreateDataSet();
}

} // namespace

TEST(ClientDataSet, CreatesEmptyAndEditsInMemory)
{
    TClientDataSet table;
    // With no field definitions yet, creating the table throws.
    EXPECT_THROW(table.CreateDataSet(), EDatabaseError);
    Define(table);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 0);
    ASSERT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.Field(1)->DataType(), TFieldType::ftSmallint);

    for (const auto &[name, width] : {std::pair{"first", 64}, {"a very long column name!", 120}}) {
        table.Append();
        table.FieldByName("Column")->SetAsString(name);
        table.FieldByName("Width")->SetAsString(QString::number(width));
        table.Post();
    }
    table.First();
    EXPECT_EQ(table.FieldByName("Width")->AsInteger(), 64);
    table.Next();
    // The 24-character name is cut to the field's 20 characters: "a very long column name!"
    // becomes "a very long column n".
    EXPECT_EQ(table.FieldByName("Column")->AsString(), "a very long column n");
    table.Edit();
    table.FieldByName("Width")->Clear();
    table.Post();
    EXPECT_EQ(table.FieldByName("Width")->AsInteger(), 0); // empty reads as 0
    table.Delete();
    EXPECT_EQ(table.RecordCount(), 1);
    table.EmptyDataSet();
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Active());
}

TEST(ClientDataSet, SmallintRefusesValuesOutOfRange)
{
    TClientDataSet table;
    Define(table);
    table.Append();
    table.FieldByName("Width")->SetAsString("-32768");
    table.FieldByName("Width")->SetAsString("32767");
    try {
        // 32768 is one past the upper bound, so it must throw with this exact message.
        table.FieldByName("Width")->SetAsString("32768");
        FAIL() << "out of range";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(
            e.Message(),
            "32768 is not a valid value for field 'Width'. The allowed range is -32768 to 32767");
    }
    // Text that is no number is refused too. The field keeps 32767 from before, which Post then
    // stores.
    EXPECT_THROW(table.FieldByName("Width")->SetAsString("wide"), EDatabaseError);
    table.Post();
    EXPECT_EQ(table.FieldByName("Width")->AsInteger(), 32767);
}
