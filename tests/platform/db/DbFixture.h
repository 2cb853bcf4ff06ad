#pragma once

#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "support/TestFolder.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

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

    // The single value of a one-row query.
    QVariant Scalar(const QString &sql)
    {
        auto query = Query(sql, true);
        return query->Field(0)->Value();
    }

    TestFolder folder;
    TLiteConnection connection;
};
