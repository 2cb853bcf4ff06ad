// "Memo convert": TEXT columns as strings of the size in edMemoConv.
#include "test_sql_run_fixture.h"

#include "platform/db/LiteQuery.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Runs against table m: body and sql are TEXT columns, and e is an expression over body; the tests
// expect only body to be cut to the memo size, with sql and e left whole.
const QString Select = QStringLiteral("SELECT id, body, sql, body || '' AS e FROM m");
// The one plain message box the tests expect when edMemoConv holds a size that cannot be used.
const QString MissingSize = QStringLiteral("Missing value for Memo to String field size.");

} // namespace

class SqlRunMemoConvert : public SqlRunFixture
{
protected:
    void SetUp() override
    {
        SqlRunFixture::SetUp();
        // One row: body has 8 characters and sql has 25, so a size of 3 visibly cuts body while
        // leaving a long sql value to compare whole.
        exec("CREATE TABLE m(id INTEGER PRIMARY KEY, body TEXT, sql TEXT);"
             "INSERT INTO m(body, sql) VALUES ('abcdefgh', 'CREATE TABLE long_name(a)');");
    }

    void runConverted(const QString &size)
    {
        // Both the box and the size are set before the run, so the open of the query reads them.
        win().chkMemoConv->setChecked(true);
        win().edMemoConv->setText(size);
        runSql(Select);
    }

    // The field's stored string, whatever width the grid gives it.
    QString value(const char *field) { return win().LiteQuery1->FieldByName(field)->AsString(); }
    // What the grid shows of a converted column; a memo's own text.
    QString shown(const char *field)
    {
        const TField *f = win().LiteQuery1->FieldByName(field);
        // A converted column shows its DisplayText, which is limited to the field size (with size
        // 3, "abcdefgh" shows as "abc"); a column left as a memo gives its full text.
        return f->DataType() == TFieldType::ftString ? f->DisplayText() : f->AsString();
    }
};

TEST_F(SqlRunMemoConvert, TheSizeFieldFollowsTheBox)
{
    // The size box starts disabled and each click on the tick box flips it.
    EXPECT_FALSE(win().edMemoConv->isEnabled());
    win().chkMemoConv->click();
    EXPECT_TRUE(win().edMemoConv->isEnabled());
    win().chkMemoConv->click();
    EXPECT_FALSE(win().edMemoConv->isEnabled());
}

TEST_F(SqlRunMemoConvert, CutsTextColumnsButNotSqlNorExpressionsAndStaysReadOnly)
{
    // Req. Live is ticked first so the read-only check below proves that conversion wins over it.
    win().chkReqLive->setChecked(true);
    runConverted("3");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    ASSERT_TRUE(win().LiteQuery1->Active());
    TField *body = win().LiteQuery1->FieldByName("body");
    EXPECT_EQ(body->DataType(), TFieldType::ftString);
    // The field size equals the number typed into edMemoConv.
    EXPECT_EQ(body->Size(), 3);
    EXPECT_EQ(shown("body"), "abc");
    EXPECT_EQ(value("body"), "abcdefgh") << "the value itself stays whole";
    EXPECT_EQ(value("sql"), "CREATE TABLE long_name(a)");
    EXPECT_EQ(value("e"), "abcdefgh");
    EXPECT_TRUE(win().LiteQuery1->ReadOnly()) << "whatever \"&Req. Live\" says";
    EXPECT_TRUE(win().chkReqLive->isChecked());
}

TEST_F(SqlRunMemoConvert, UntickedTheTextStaysWhole)
{
    // A converted run first, so the check below shows the rule is dropped once the box is
    // unticked, not merely never applied.
    runConverted("3");
    win().chkMemoConv->setChecked(false);
    runSql(Select);
    EXPECT_EQ(value("body"), "abcdefgh");
    EXPECT_NE(win().LiteQuery1->FieldByName("body")->DataType(), TFieldType::ftString);
}

// An unusable size: the plain box during the open, the earlier rule (or none)
// in force, and the result opens all the same.
struct SizeCase
{
    const char *size;
    // Set before the failing run so the tests can show the old size still cuts the text.
    const char *earlierSize; // nullptr: no earlier converted run
    const char *body;
};

class SqlRunMemoSize : public SqlRunMemoConvert, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(SqlRunMemoSize, UnusableSizeKeepsTheEarlierRuleAndOpens)
{
    const SizeCase c = GetParam();
    // This earlier run installs the size rule that the unusable size must leave in force.
    if (c.earlierSize)
        runConverted(QString::fromLatin1(c.earlierSize));
    // Cleared so only the box from the unusable size is counted.
    dialogs.clear();
    runConverted(QString::fromLatin1(c.size));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().kind, RecordingDialogs::Kind::ShowMessage);
    EXPECT_EQ(dialogs.last().text, MissingSize);
    ASSERT_TRUE(win().LiteQuery1->Active());
    // With no earlier run the text stays whole; with an earlier "5" or "2" it shows as "abcde" or
    // "ab".
    EXPECT_EQ(shown("body"), QString::fromLatin1(c.body));
}

INSTANTIATE_TEST_SUITE_P(SqlRun, SqlRunMemoSize,
                         ::testing::Values(SizeCase{"", nullptr, "abcdefgh"},
                                           SizeCase{"", "5", "abcde"},
                                           SizeCase{"99999999999", "2", "ab"}));
