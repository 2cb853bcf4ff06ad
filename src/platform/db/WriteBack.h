#pragma once

#include "platform/db/RowStore.h"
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
// the table is none of the engine's own ("sqlite_" in any letter case). A
// bare rowid (no key declared, or the declared one not shown) serves only
// where the result shows every column of the table as well.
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
    // would not change exactly one row. Row `row` of `rows` (one cell per
    // result column) is the row as read; an update or insert puts the row
    // there as the table then holds it. `newRow` holds the values to write.
    // A row is found by its key and by the values read, bound as they are
    // stored: a delete compares every writable column, an update those it
    // writes, or the whole row where the key is a bare rowid (VACUUM
    // renumbers it, and a new row may take it), so that a row another program
    // changed, or put under the same rowid or key, is left alone. `newRow`
    // holds a value only where `changed`.
    void Update(const SqliteApi &api, sqlite3 *db, RowStore &rows, int row,
                const std::vector<QVariant> &newRow, const std::vector<bool> &changed) const;
    void Insert(const SqliteApi &api, sqlite3 *db, RowStore &rows, int row,
                const std::vector<QVariant> &newRow, const std::vector<bool> &changed) const;
    void Delete(const SqliteApi &api, sqlite3 *db, const RowStore &rows, int row) const;

    // The name under which the rowid is reachable (not shadowed by a column);
    // empty for a table without rowid.
    QString RowidName() const { return m_rowidName; }

private:
    QString Target() const;
    QString KeyCondition() const;
    // The row as read: found by its key and by the exact values read of the
    // `compared` result columns (and of the key's columns). Fills `values` with
    // the parameters in order.
    QString RowAsRead(const std::vector<int> &compared, const std::vector<RowStore::Cell> &row,
                      std::vector<RowStore::Cell> &values) const;
    // Inside the write's savepoint: finds the one row that `condition` (with
    // `asRead` bound) names and gives the condition that names it by its
    // rowid or key alone, its values in `found`; throws where there is no
    // such row or more than one. `read` is the row as read.
    QString FindAsRead(const SqliteApi &api, sqlite3 *db, const QString &condition,
                       const std::vector<RowStore::Cell> &asRead,
                       const std::vector<RowStore::Cell> &read,
                       std::vector<RowStore::Cell> &found) const;
    // Puts the row found by `condition` into row `row` of `rows`, the table's
    // columns as the engine holds them, the others from `newRow` where
    // `changed`, else as the row held them.
    void ReRead(const SqliteApi &api, sqlite3 *db, const QString &condition,
                const std::vector<RowStore::Cell> &keyValues, const std::vector<QVariant> &newRow,
                const std::vector<bool> &changed, RowStore &rows, int row) const;
    std::vector<int> WritableColumns() const;
    // Inside the write's savepoint: throws where the key is a bare rowid and
    // the table's columns are no longer those the rows were read with.
    void CheckWholeRowCompared(const SqliteApi &api, sqlite3 *db, bool deleting) const;

    bool m_valid = false;
    bool m_bareRowid = false;  // the key is a rowid that no column declares
    bool m_utf16Texts = false; // the rows' texts were read as the code units stored
    QString m_database;
    QString m_table;
    QString m_rowidName;
    std::vector<QString> m_columnTargets; // per result column: the table column, or empty
    std::vector<bool> m_columnWritable;   // not generated
    std::vector<int> m_keyColumns;        // result columns of the key
    QStringList m_keyNames;               // their names in the table (or the rowid name)
    QStringList m_storedColumns;          // a bare rowid's table: its columns as read
};
