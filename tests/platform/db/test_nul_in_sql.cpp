// The engine reads an SQL text only up to a NUL character. Every way through
// the statements of a text ends there instead of preparing the same place
// again for ever; a text with nothing to run before the NUL is refused.
#include "DbFixture.h"

#include "platform/db/Statement.h"
#include "support/TextBytes.h"
#include "support/WatchedChild.h"

#include <QByteArray>

namespace {

// A literal's characters, the NULs in it included.
template <size_t N> QString Text(const char (&literal)[N])
{
    return QString::fromLatin1(literal, N - 1);
}

// A file's bytes read as 8-bit text: one character per byte, NULs included.
QString ReadAs8Bit(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

QString Nul(int line)
{
    return QStringLiteral("SQL text holds a NUL character at line %1: "
                          "the engine reads no further.")
        .arg(line);
}

struct NulCase
{
    const char *name;
    QString text;
    QString opened;       // the user's text opened: the value it gives, or the error
    QString oneStatement; // the program's own one-statement text: empty, or the error
};

const QString SyntaxNearS = QStringLiteral("near \"S\": syntax error");

const NulCase Cases[] = {
    {"NulAfterTheStatement", Text("SELECT 1;\0"), "1", Nul(1)},
    {"NulFirst", Text("\0SELECT 1"), Nul(1), Nul(1)},
    {"BlankThenNul", Text(" \0"), Nul(1), Nul(1)},
    {"NulBetweenTwoStatements", Text("SELECT 1;\0SELECT 2"), "1", Nul(1)},
    {"NulOnALaterLine", Text("SELECT 1;\r\n\r\n\0SELECT 2"), "1", Nul(3)},
    {"CommentThenNul", Text("-- note\r\n\0SELECT 1"), Nul(2), Nul(2)},
    {"Utf16BigEndian", ReadAs8Bit(Utf16Bytes("SELECT 1;", true)), Nul(1), Nul(1)},
    {"Utf16LittleEndian", ReadAs8Bit(Utf16Bytes("SELECT 1;", false)), SyntaxNearS, SyntaxNearS},
    {"Utf16LittleEndianFirstLineEmpty", ReadAs8Bit(Utf16Bytes("\r\nSELECT 1;", false)), Nul(2),
     Nul(2)},
};

void PrintTo(const NulCase &c, std::ostream *os)
{
    *os << c.name;
}

// The value a text's result gives, or the error it raises.
QString Outcome(const std::function<QString()> &run)
{
    try {
        return run();
    } catch (const EDatabaseError &e) {
        return e.Message();
    }
}

using NulInSqlText = DbTest;

class NulInSql : public DbTest, public ::testing::WithParamInterface<NulCase>
{
};

} // namespace

TEST_P(NulInSql, EveryWayThroughTheStatementsEndsAtTheNul)
{
    if (!InWatchedChild()) {
        EXPECT_TRUE(CurrentTestPassesInAChild(20000));
        return;
    }
    const NulCase &c = GetParam();
    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetSQLText(c.text);
    EXPECT_EQ(Outcome([&] {
                  query.Open();
                  return query.Field(0)->AsString();
              }),
              c.opened);
    query.Close();

    // Run without a result, the text fails as its open did, or not at all.
    const QString executed = c.opened == "1" ? QString() : c.opened;
    EXPECT_EQ(ErrorOf([&] { connection.ExecSQL(c.text); }), executed);
    EXPECT_EQ(ErrorOf([&] { query.ExecSQL(); }), executed);

    EXPECT_EQ(ErrorOf([&] { query.Open(TStatementScope::OneStatement); }), c.oneStatement);
    query.Close();
    EXPECT_EQ(ErrorOf([&] { connection.ExecSQL(c.text, TStatementScope::OneStatement); }),
              c.oneStatement);
    const auto programsOwn = [&] {
        Statement(connection.Api(), connection.Handle(), c.text).RunToEnd();
    };
    EXPECT_EQ(ErrorOf(programsOwn), c.oneStatement);
}

INSTANTIATE_TEST_SUITE_P(Statements, NulInSql, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<NulCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(NulInSqlText, WhatRanBeforeANulStaysAsItRan)
{
    if (!InWatchedChild()) {
        EXPECT_TRUE(CurrentTestPassesInAChild(20000));
        return;
    }
    connection.ExecSQL("CREATE TABLE t(a)");
    const QString text = Text("INSERT INTO t VALUES(1);\r\n\0\0INSERT INTO t VALUES(2);");
    TLiteQuery query;
    query.SetConnection(&connection);
    query.SetSQLText(text);
    EXPECT_EQ(ErrorOf([&] { query.Open(); }), "SQL statement doesn't return rows");
    EXPECT_EQ(ErrorOf([&] { connection.ExecSQL(text); }), "");
    EXPECT_EQ(Scalar("SELECT group_concat(a) FROM t").toString(), "1,1");
}
