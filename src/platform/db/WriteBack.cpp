#include "platform/db/WriteBack.h"

#include "platform/core/Exception.h"
#include "platform/db/SqliteApi.h"
#include "platform/db/Statement.h"
#include "platform/db/StoredText.h"

#include <QSet>

#include <algorithm>

namespace {

QString TrailingMessage(bool deleting)
{
    return deleting ? QStringLiteral("Row cannot be located for deleting. "
                                     "The row may have been changed or deleted.")
                    : QStringLiteral("Row cannot be located for updating. "
                                     "The row may have been changed or deleted.");
}

// Runs `work` inside a savepoint: undone when it throws.
template <typename Work> void InSavepoint(const SqliteApi &api, sqlite3 *db, Work work)
{
    ExecuteAll(api, db, QStringLiteral("SAVEPOINT corvane_write"));
    try {
        work();
    } catch (...) {
        try {
            ExecuteAll(api, db, QStringLiteral("ROLLBACK TO corvane_write"));
            ExecuteAll(api, db, QStringLiteral("RELEASE corvane_write"));
        } catch (...) {
        }
        throw;
    }
    ExecuteAll(api, db, QStringLiteral("RELEASE corvane_write"));
}

// The values to write, as cells that bind without a copy; each is made once
// and stays valid as long as this.
class TypedCells
{
public:
    explicit TypedCells(const std::vector<QVariant> &values)
        : m_values(values), m_bytes(values.size()), m_cells(values.size()),
          m_made(values.size(), false)
    {
    }

    const RowStore::Cell &operator()(int column)
    {
        const size_t c = size_t(column);
        if (!m_made[c]) {
            m_cells[c] = RowStore::CellOf(m_values[c], m_bytes[c]);
            m_made[c] = true;
        }
        return m_cells[c];
    }

private:
    const std::vector<QVariant> &m_values;
    std::vector<QByteArray> m_bytes;
    std::vector<RowStore::Cell> m_cells;
    std::vector<bool> m_made;
};

// The columns that a row of the table holds of its own (neither generated
// nor hidden), in the table's order.
QStringList StoredColumns(const SqliteApi &api, sqlite3 *db, const QString &database,
                          const QString &table)
{
    Statement info(api, db,
                   QStringLiteral("SELECT name FROM pragma_table_xinfo(?1, ?2) WHERE hidden = 0 "
                                  "ORDER BY cid"));
    info.Bind(1, QVariant(table));
    info.Bind(2, QVariant(database));
    QStringList names;
    while (info.Step())
        names.append(info.Column(0).toString());
    return names;
}

void BindInPlace(Statement &statement, int first, const std::vector<RowStore::Cell> &cells)
{
    for (const RowStore::Cell &cell : cells)
        statement.BindInPlace(first++, cell);
}

} // namespace

void RowIdentity::Resolve(const SqliteApi &api, sqlite3 *db,
                          const std::vector<ResultColumn> &columns, bool readOnlyStatement,
                          bool singleTable)
{
    Reset();
    m_columnTargets.assign(columns.size(), QString());
    m_columnWritable.assign(columns.size(), false);
    if (!readOnlyStatement || !singleTable)
        return;
    for (const ResultColumn &c : columns) {
        if (c.table.isEmpty())
            continue;
        if (m_table.isEmpty()) {
            m_database = c.database;
            m_table = c.table;
        } else if (c.table != m_table || c.database != m_database) {
            m_table.clear();
            return; // more than one table
        }
    }
    if (m_table.isEmpty())
        return;
    // The engine's own tables (sqlite_sequence, sqlite_stat1, the schema) are
    // its bookkeeping: a row written there by hand can break the database.
    if (m_table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
        m_table.clear();
        return;
    }

    // The table's columns (generated ones too: they are read, never written)
    // and primary key.
    QStringList names;
    QSet<QString> generated;
    QStringList primaryKey;
    {
        Statement info(api, db,
                       QStringLiteral("SELECT name, pk, hidden "
                                      "FROM pragma_table_xinfo(?1, ?2) ORDER BY pk, cid"));
        info.Bind(1, QVariant(m_table));
        info.Bind(2, QVariant(m_database));
        while (info.Step()) {
            const QString name = info.Column(0).toString();
            names.append(name);
            if (info.Column(2).toLongLong() != 0)
                generated.insert(name.toLower());
            if (info.Column(1).toLongLong() > 0)
                primaryKey.append(name);
        }
    }
    if (names.isEmpty())
        return;
    auto isColumn = [&names](const QString &name) {
        for (const QString &n : names)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const char *candidate : {"rowid", "_rowid_", "oid"}) {
        const QString name = QString::fromLatin1(candidate);
        if (isColumn(name))
            continue;
        const char *type = nullptr, *collation = nullptr;
        int notNull = 0, pk = 0, autoinc = 0;
        const QByteArray dbName = m_database.toUtf8(), table = m_table.toUtf8();
        if (api.table_column_metadata(db, dbName.constData(), table.constData(), candidate, &type,
                                      &collation, &notNull, &pk, &autoinc) == SQLITE_OK)
            m_rowidName = name;
        break;
    }

    int rowidColumn = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ResultColumn &c = columns[i];
        if (c.table.isEmpty() || c.origin.isEmpty())
            continue;
        if (isColumn(c.origin)) {
            m_columnTargets[i] = c.origin;
            m_columnWritable[i] = !generated.contains(c.origin.toLower());
        } else if (!m_rowidName.isEmpty() && c.origin.compare("rowid", Qt::CaseInsensitive) == 0) {
            rowidColumn = int(i); // the rowid itself: a key, never written
        }
    }
    // The key the table declares is the row's own identity; a rowid alias
    // (INTEGER PRIMARY KEY) reports its own name as origin, so it is one of them.
    for (const QString &key : std::as_const(primaryKey)) {
        int found = -1;
        for (size_t i = 0; i < columns.size(); ++i)
            if (m_columnTargets[i].compare(key, Qt::CaseInsensitive) == 0) {
                found = int(i);
                break;
            }
        if (found < 0) {
            m_keyColumns.clear();
            m_keyNames.clear();
            break;
        }
        m_keyColumns.push_back(found);
        m_keyNames.append(key);
    }
    if (m_keyColumns.empty()) {
        if (rowidColumn < 0)
            return;
        // A bare rowid names no row of its own: VACUUM renumbers it and a new
        // row takes a freed one. Only the whole row tells the row read from
        // another, and a result that leaves columns out cannot compare them.
        const QStringList stored = StoredColumns(api, db, m_database, m_table);
        for (const QString &column : stored)
            if (std::none_of(m_columnTargets.begin(), m_columnTargets.end(),
                             [&column](const QString &target) {
                                 return target.compare(column, Qt::CaseInsensitive) == 0;
                             }))
                return;
        m_keyColumns = {rowidColumn};
        m_keyNames = {m_rowidName};
        m_bareRowid = true;
        m_storedColumns = stored;
    }
    m_utf16Texts = IsUtf16Database(api, db);
    m_valid = true;
}

void RowIdentity::CheckWholeRowCompared(const SqliteApi &api, sqlite3 *db, bool deleting) const
{
    // A column added since the rows were read is one the comparison leaves
    // out: a new row under the rowid read may differ from it only there.
    if (m_bareRowid && StoredColumns(api, db, m_database, m_table) != m_storedColumns)
        throw EDatabaseError(TrailingMessage(deleting));
}

bool RowIdentity::Writable(int column) const
{
    return m_valid && column >= 0 && size_t(column) < m_columnWritable.size() &&
           m_columnWritable[size_t(column)];
}

QString RowIdentity::Target() const
{
    return QuoteIdentifier(m_database) + QLatin1Char('.') + QuoteIdentifier(m_table);
}

QString RowIdentity::KeyCondition() const
{
    QStringList parts;
    for (const QString &key : m_keyNames)
        parts.append(QuoteIdentifier(key) + QLatin1String(" IS ?"));
    return parts.join(QLatin1String(" AND "));
}

std::vector<int> RowIdentity::WritableColumns() const
{
    std::vector<int> columns;
    for (size_t i = 0; i < m_columnWritable.size(); ++i)
        if (m_columnWritable[i])
            columns.push_back(int(i));
    return columns;
}

QString RowIdentity::RowAsRead(const std::vector<int> &compared,
                               const std::vector<RowStore::Cell> &row,
                               std::vector<RowStore::Cell> &values) const
{
    // The key first, in a form an index serves.
    QStringList parts;
    bool nullKey = false;
    for (size_t k = 0; k < m_keyColumns.size(); ++k) {
        parts.append(QuoteIdentifier(m_keyNames[k]) + QLatin1String(" IS ?"));
        values.push_back(row[size_t(m_keyColumns[k])]);
        nullKey = nullKey || values.back().kind == RowStore::Kind::Null;
    }
    // A text key of a rowid table may hold NULL in several rows: such a key
    // must still name one row, whatever the values tell apart.
    if (nullKey) {
        parts.append(
            QStringLiteral("(SELECT count(*) FROM %1 WHERE %2) = 1").arg(Target(), KeyCondition()));
        for (int column : m_keyColumns)
            values.push_back(row[size_t(column)]);
    }
    // Then each value exactly as read: the same storage class and the same
    // value, compared apart from the column's affinity (the unary plus) and
    // collation, so that 1 never matches '1' or 1.0, nor 'abc' 'ABC'. The key's
    // columns too: a key that its collation finds may name another row.
    std::vector<int> exact;
    for (int column : m_keyColumns)
        if (!m_columnTargets[size_t(column)].isEmpty())
            exact.push_back(column);
    for (int column : compared)
        if (std::find(exact.begin(), exact.end(), column) == exact.end())
            exact.push_back(column);
    for (int column : exact) {
        const QString name = QuoteIdentifier(m_columnTargets[size_t(column)]);
        const RowStore::Cell &value = row[size_t(column)];
        const char *storageClass = nullptr;
        switch (value.kind) {
        case RowStore::Kind::Null:
            parts.append(name + QLatin1String(" IS NULL"));
            continue;
        case RowStore::Kind::Text:
            storageClass = "text";
            break;
        case RowStore::Kind::Blob:
            storageClass = "blob";
            break;
        case RowStore::Kind::Float:
            storageClass = "real";
            break;
        case RowStore::Kind::Integer:
            storageClass = "integer";
            break;
        }
        parts.append(QStringLiteral("(typeof(%1) = '%2' AND +%1 = ? COLLATE BINARY)")
                         .arg(name, QLatin1String(storageClass)));
        values.push_back(value);
    }
    return parts.join(QLatin1String(" AND "));
}

void RowIdentity::ReRead(const SqliteApi &api, sqlite3 *db, const QString &condition,
                         const std::vector<RowStore::Cell> &keyValues,
                         const std::vector<QVariant> &newRow, const std::vector<bool> &changed,
                         RowStore &rows, int row) const
{
    auto isKey = [this](size_t column) {
        return std::find(m_keyColumns.begin(), m_keyColumns.end(), int(column)) !=
               m_keyColumns.end();
    };
    QStringList selected;
    for (size_t i = 0; i < m_columnTargets.size(); ++i) {
        if (!m_columnTargets[i].isEmpty())
            selected.append(QuoteIdentifier(m_columnTargets[i]));
        else if (isKey(i))
            selected.append(QuoteIdentifier(m_rowidName));
        else
            selected.append(QStringLiteral("NULL"));
    }
    Statement read(api, db,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                       .arg(selected.join(QLatin1String(", ")), Target(), condition));
    read.SetUtf16Texts(m_utf16Texts);
    BindInPlace(read, 1, keyValues);
    // Without a row (e.g. a trigger removed it) the row keeps what was written.
    const bool found = read.Step();
    const size_t columns = size_t(rows.ColumnCount());
    std::vector<RowStore::Cell> cells = rows.Cells(row); // in place, as the row held them
    std::vector<QByteArray> bytes(columns);
    for (size_t i = 0; i < columns; ++i) {
        if (found && i < m_columnTargets.size() && (!m_columnTargets[i].isEmpty() || isKey(i)))
            cells[i] = read.ColumnCell(int(i));
        else if (i < newRow.size() && i < changed.size() && changed[i])
            cells[i] = RowStore::CellOf(newRow[i], bytes[i]);
    }
    rows.Replace(row, cells);
}

QString RowIdentity::FindAsRead(const SqliteApi &api, sqlite3 *db, const QString &condition,
                                const std::vector<RowStore::Cell> &asRead,
                                const std::vector<RowStore::Cell> &read,
                                std::vector<RowStore::Cell> &found) const
{
    // Found by a read, then written by its rowid or key alone: the engine's
    // UPDATE reads a value that its WHERE compares several times over (a row
    // of a 20 MB blob took it ten times as long as this SELECT). Both run in
    // the savepoint's one transaction: a change that another connection
    // makes in between fails the write (the database is locked, or its
    // snapshot stale) instead of letting it pass.
    const QString target =
        m_rowidName.isEmpty() ? QStringLiteral("count(*)") : QuoteIdentifier(m_rowidName);
    Statement find(api, db,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(target, Target(), condition));
    find.SetUtf16Texts(m_utf16Texts);
    BindInPlace(find, 1, asRead);
    if (!find.Step())
        throw EDatabaseError(TrailingMessage(false));
    if (m_rowidName.isEmpty()) {
        // A table without rowid: its declared key names one row at most.
        if (find.ColumnCell(0).integer != 1)
            throw EDatabaseError(TrailingMessage(false));
        for (int column : m_keyColumns)
            found.push_back(read[size_t(column)]);
        return KeyCondition();
    }
    found = {find.ColumnCell(0)};
    if (find.Step())
        throw EDatabaseError(TrailingMessage(false));
    return QuoteIdentifier(m_rowidName) + QLatin1String(" = ?");
}

void RowIdentity::Update(const SqliteApi &api, sqlite3 *db, RowStore &rows, int row,
                         const std::vector<QVariant> &newRow,
                         const std::vector<bool> &changed) const
{
    if (!m_valid)
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    QStringList sets;
    std::vector<int> written;
    for (size_t i = 0; i < m_columnTargets.size(); ++i)
        if (i < changed.size() && changed[i] && m_columnWritable[i]) {
            sets.append(QuoteIdentifier(m_columnTargets[i]) + QLatin1String(" = ?"));
            written.push_back(int(i));
        }
    if (written.empty())
        return;
    // In place in the rows: the old record stays where it is when the row is
    // replaced below.
    const std::vector<RowStore::Cell> read = rows.Cells(row);
    std::vector<RowStore::Cell> asRead;
    const QString condition = RowAsRead(m_bareRowid ? WritableColumns() : written, read, asRead);
    TypedCells typed(newRow);
    InSavepoint(api, db, [&] {
        CheckWholeRowCompared(api, db, false);
        std::vector<RowStore::Cell> found;
        const QString where = FindAsRead(api, db, condition, asRead, read, found);
        Statement update(api, db,
                         QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(Target(), sets.join(QLatin1String(", ")), where));
        update.SetUtf16Texts(m_utf16Texts);
        int index = 1;
        for (int column : written)
            update.BindInPlace(index++, typed(column));
        BindInPlace(update, index, found);
        update.RunToEnd();
        if (api.changes(db) != 1)
            throw EDatabaseError(TrailingMessage(false));
    });
    // Find the row by its key as it is now (the edit may have changed it).
    std::vector<RowStore::Cell> keyValues;
    for (int column : m_keyColumns)
        keyValues.push_back(changed[size_t(column)] ? typed(column) : read[size_t(column)]);
    ReRead(api, db, KeyCondition(), keyValues, newRow, changed, rows, row);
}

void RowIdentity::Insert(const SqliteApi &api, sqlite3 *db, RowStore &rows, int row,
                         const std::vector<QVariant> &newRow,
                         const std::vector<bool> &changed) const
{
    if (!m_valid)
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    QStringList names, marks;
    std::vector<int> written;
    for (size_t i = 0; i < m_columnTargets.size(); ++i)
        if (i < changed.size() && changed[i] && m_columnWritable[i]) {
            names.append(QuoteIdentifier(m_columnTargets[i]));
            marks.append(QStringLiteral("?"));
            written.push_back(int(i));
        }
    const QString sql =
        written.empty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Target())
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Target(), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    TypedCells typed(newRow);
    qint64 rowid = 0;
    InSavepoint(api, db, [&] {
        Statement insert(api, db, sql);
        int index = 1;
        for (int column : written)
            insert.BindInPlace(index++, typed(column));
        insert.RunToEnd();
        // A trigger may have dropped the row (RAISE(IGNORE)): then there is
        // nothing to read back, and the last rowid would name another row.
        if (api.changes(db) != 1)
            throw EDatabaseError(QStringLiteral("The row was not inserted."));
        rowid = api.last_insert_rowid(db);
    });

    if (!m_rowidName.isEmpty()) {
        RowStore::Cell key;
        key.kind = RowStore::Kind::Integer;
        key.integer = rowid;
        ReRead(api, db, QuoteIdentifier(m_rowidName) + QLatin1String(" = ?"), {key}, newRow,
               changed, rows, row);
    } else {
        std::vector<RowStore::Cell> keyValues;
        for (int column : m_keyColumns)
            keyValues.push_back(typed(column));
        ReRead(api, db, KeyCondition(), keyValues, newRow, changed, rows, row);
    }
}

void RowIdentity::Delete(const SqliteApi &api, sqlite3 *db, const RowStore &rows, int row) const
{
    if (!m_valid)
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    // Bound in place: a row of a 20 MB blob is compared without a copy of it.
    std::vector<RowStore::Cell> asRead;
    const QString condition = RowAsRead(WritableColumns(), rows.Cells(row), asRead);
    InSavepoint(api, db, [&] {
        CheckWholeRowCompared(api, db, true);
        Statement remove(api, db,
                         QStringLiteral("DELETE FROM %1 WHERE %2").arg(Target(), condition));
        remove.SetUtf16Texts(m_utf16Texts);
        BindInPlace(remove, 1, asRead);
        remove.RunToEnd();
        if (api.changes(db) != 1)
            throw EDatabaseError(TrailingMessage(true));
    });
}
