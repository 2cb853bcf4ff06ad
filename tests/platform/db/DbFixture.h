#pragma once

#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "support/TestFolder.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Readable failure output for Qt texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(", ").toStdString() << '}';
}

// The message of the database error that `action` raises; empty when none.
inline QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EDatabaseError &e) {
        return e.Message();
    }
    return QString();
}

// A connection on a new database file in a temporary folder.
class DbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection.SetDatabase(folder.file("test.db3"));
        connection.Open();
    }

    // Opens `sql` in a new query on the connection (live unless readOnly).
    std::unique_ptr<TLiteQuery> Query(const QString &sql, bool readOnly = false)
    {
        auto query = std::make_unique<TLiteQuery>();
        query->SetConnection(&connection);
        query->SetSQLText(sql);
        query->SetReadOnly(readOnly);
        query->Open();
        return query;
    }

    // The table view of `name` (written into the SQL as it stands), open.
    std::unique_ptr<TLiteTable> TableView(const QString &name)
    {
        auto table = std::make_unique<TLiteTable>();
        table->SetConnection(&connection);
        table->SetTableName(name);
        table->Open();
        return table;
    }

    // The single value of a one-row query.
    QVariant Scalar(const QString &sql)
    {
        auto query = Query(sql, true);
        return query->Field(0)->Value();
    }

    // Opens `sql` live and expects a result that no edit or delete can reach.
    void ExpectReadOnlyResult(const QString &sql)
    {
        SCOPED_TRACE(sql.toStdString());
        auto query = Query(sql);
        ASSERT_GT(query->RecordCount(), 0);
        EXPECT_FALSE(query->CanModify());
        for (int i = 0; i < query->FieldCount(); ++i)
            EXPECT_TRUE(query->Field(i)->ReadOnly()) << "field " << i;
        EXPECT_EQ(ErrorOf([&] { query->Edit(); }), "Cannot modify a read-only dataset");
        EXPECT_EQ(ErrorOf([&] { query->Delete(); }), "Cannot modify a read-only dataset");
    }

    TestFolder folder;
    TLiteConnection connection;
};
