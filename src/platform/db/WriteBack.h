#pragma once

#include "platform/db/SingleTableSelect.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct sqlite3;
struct SqliteApi;

// Where a result column comes from, as the engine reports it.
struct ResultColumn
{
    QString name;
    QString declaredType;
    QString database; // empty for an expression
    QString table;
    QString origin;
};

// How the rows of a result are found again in their table: by the rowid (or
// its alias) or by the full primary key. Valid only when every column that
// comes from a table comes from this one table, the key is among them and
// the table is none of the engine's own ("sqlite_" in any letter case).
class RowIdentity
{
public:
    bool Valid() const { return m_valid; }
    QString Table() const { return m_table; }

    // Looks up the table of `columns`; `readOnlyStatement` and `singleTable`
    // from the producing statement. Fields of other origin stay unwritable.
    void Resolve(const SqliteApi &api, sqlite3 *db, const std::vector<ResultColumn> &columns,
                 bool readOnlyStatement, bool singleTable);
    void Reset() { *this = RowIdentity(); }

    bool Writable(int column) const; // the column maps to a column of the table

    // Each writes one row inside a savepoint and throws EDatabaseError when it
    // would not change exactly one row. `row` holds one value per result column.
    // An update finds its row as read by the values of the columns it writes, a
    // delete by those of every writable column, so that a row another program
    // changed, or replaced under the same rowid or key, is left alone.
    void Update(const SqliteApi &api, sqlite3 *db, const std::vector<QVariant> &oldRow,
                std::vector<QVariant> &newRow, const std::vector<bool> &changed) const;
    void Insert(const SqliteApi &api, sqlite3 *db, std::vector<QVariant> &newRow,
                const std::vector<bool> &changed) const;
    void Delete(const SqliteApi &api, sqlite3 *db, const std::vector<QVariant> &row) const;

    // The name under which the rowid is reachable (not shadowed by a column);
    // empty for a table without rowid.
    QString RowidName() const { return m_rowidName; }

private:
    QString Target() const;
    QString KeyCondition() const;
    // The row as read: found by its key and by the exact values read of the
    // `compared` result columns (and of the key's columns). Fills `values` with
    // the parameters in order.
    QString RowAsRead(const std::vector<int> &compared, const std::vector<QVariant> &row,
                      std::vector<QVariant> &values) const;
    void ReRead(const SqliteApi &api, sqlite3 *db, const QString &condition,
                const std::vector<QVariant> &keyValues, std::vector<QVariant> &row) const;

    bool m_valid = false;
    QString m_database;
    QString m_table;
    QString m_rowidName;
    std::vector<QString> m_columnTargets; // per result column: the table column, or empty
    std::vector<bool> m_columnWritable;   // not generated
    std::vector<int> m_keyColumns;        // result columns of the key
    QStringList m_keyNames;               // their names in the table (or the rowid name)
};
