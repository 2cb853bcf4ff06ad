/*
 * Runs SQL for a dataset over its TLiteConnection, reading the rows into a FetchResult off to the
 * side and swapping them in only once the read is whole. RunAndFetch walks every statement of a
 * text, and the last statement with columns supplies the result. FetchAgain re-runs that statement
 * with the same parameters, but only while it is read-only. Fetch steps the statement and copies
 * its cells, calling DefineFields to map the column types to fields when the columns change.
 * ResolveIdentity works out which columns belong to a writable table, and PutInPlace installs it
 * all. InternalPost and InternalDelete write rows back through that identity.
 */
#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"
#include "platform/db/LiteQuery.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqliteApi.h"
#include "platform/db/Statement.h"
#include "platform/db/StoredText.h"
#include "platform/db/TypeMapping.h"

#include <QHash>
#include <QSet>

namespace {

QString Utf8(const char *text)
{
    // The engine returns null for values such as an expression's declared type or origin. The
    // result is then a null QString, which counts as empty.
    return text ? QString::fromUtf8(text) : QString();
}

// Parameters of the program's own SQL, bound in order from 1.
void BindAll(Statement &statement, const QVariantList &values)
{
    // Every statement of a text gets the same list of values.
    for (int i = 0; i < values.size(); ++i)
        statement.Bind(i + 1, values[i]);
}

} // namespace

TLiteDataSet::TLiteDataSet(QObject *parent) : TDataSet(parent) {}

TLiteDataSet::~TLiteDataSet()
{
    // m_connection is null if the connection was destroyed first, because its destructor clears
    // it.
    if (m_connection)
        m_connection->UnregisterDataSet(this);
}

void TLiteDataSet::SetConnection(TLiteConnection *connection)
{
    if (connection == m_connection)
        return;
    // Rows read over the old connection are not kept under the new one.
    Close();
    if (m_connection)
        m_connection->UnregisterDataSet(this);
    m_connection = connection;
    if (m_connection)
        m_connection->RegisterDataSet(this);
}

bool TLiteDataSet::CanModify() const
{
    // Editing also needs a resolved identity, that is, a table the rows can be written back to.
    return TDataSet::CanModify() && m_identity.Valid();
}

void TLiteDataSet::CheckConnected() const
{
    if (!m_connection || !m_connection->Connected())
        throw EDatabaseError(QStringLiteral("Database not connected."));
}

void TLiteDataSet::InternalClose()
{
    // With the producing statement cleared, a closed dataset refuses FetchAgain.
    m_identity.Reset();
    m_producingSql.clear();
    m_producingParams.clear();
    m_producingReadOnly = false;
    m_hidden = 0;
}

bool TLiteDataSet::RunAndFetch(const QString &sql, int hidden, TStatementScope scope,
                               const QVariantList &params)
{
    // This is recorded before any statement runs and is passed to the walk by address.
    m_statementBeganInTransaction = m_connection && m_connection->InTransaction();
    CheckConnected();
    FetchResult result;
    bool haveResult = false;
    {
        // With result.rows as the target, the observer's ticks report how many rows have been read
        // so far.
        TLiteConnection::RunScope run(*m_connection, result.rows);
        const SqliteApi &api = m_connection->Api();
        sqlite3 *db = m_connection->Handle();
        StatementWalk walk(api, db, sql, &m_statementBeganInTransaction, run.Turn());
        // An Esc that came while the text was made ready stops the run
        // before the engine prepares anything: for one long statement that
        // alone takes a while.
        run.StatementBegins();
        // Each statement of the text is prepared in turn. Statements without columns run in order
        // between the ones that return rows.
        while (sqlite3_stmt *stmt = walk.Next()) {
            Statement owned(api, db, stmt); // finalized whatever happens to the fetch
            run.StatementBegins();
            // With OneStatement, once the first statement is in hand, the walk is told to refuse
            // any further one.
            if (scope == TStatementScope::OneStatement)
                walk.RefuseFurther();
            BindAll(owned, params);
            // A statement without columns, such as an UPDATE or CREATE, runs to its end and leaves
            // the result alone.
            if (api.column_count(stmt) == 0) {
                owned.RunToEnd();
                continue;
            }
            // A later statement with columns replaces this result.
            Fetch(stmt, true, hidden, result);
            // api.sql gives only this statement's text, not the whole script, so FetchAgain
            // re-runs this statement alone.
            result.producingSql = Utf8(api.sql(stmt));
            result.producingParams = params;
            result.producingReadOnly = api.stmt_readonly(stmt) != 0;
            ResolveIdentity(stmt, result);
            haveResult = true;
        }
    }
    // PutInPlace runs only after the RunScope has ended. A text with no statement returning
    // columns leaves the dataset's rows as they were and returns false. A failure throws before
    // this line, so the old rows stay.
    if (haveResult)
        PutInPlace(result);
    return haveResult;
}

void TLiteDataSet::ResolveIdentity(sqlite3_stmt *stmt, FetchResult &result) const
{
    const SqliteApi &api = m_connection->Api();
    std::vector<ResultColumn> columns;
    // The engine's origin names are empty for expressions, which makes such columns computed.
    for (int i = 0; i < api.column_count(stmt); ++i)
        columns.push_back({Utf8(api.column_name(stmt, i)), Utf8(api.column_decltype(stmt, i)),
                           Utf8(api.column_database_name(stmt, i)),
                           Utf8(api.column_table_name(stmt, i)),
                           Utf8(api.column_origin_name(stmt, i))});
    sqlite3 *db = m_connection->Handle();
    std::vector<int> subqueryColumns;
    // IsSingleTableSelect also fills subqueryColumns with the indexes of columns that come from a
    // subquery.
    const bool singleTable =
        IsSingleTableSelect(result.producingSql, CatalogueViews(api, db),
                            {&subqueryColumns, int(columns.size())});
    // A subquery's column is computed, whatever origin the engine names for it.
    for (int column : subqueryColumns)
        columns[size_t(column)] = {columns[size_t(column)].name,
                                   columns[size_t(column)].declaredType, {}, {}, {}};
    result.identity.Resolve(api, db, columns, result.producingReadOnly, singleTable);
}

void TLiteDataSet::DefineFields(sqlite3_stmt *stmt, bool haveRow, int hidden,
                                FetchResult &result) const
{
    const SqliteApi &api = m_connection->Api();
    sqlite3 *db = m_connection->Handle();
    // The last `hidden` columns get no fields but are still stored in the rows. With 5 columns and
    // hidden = 1, there are 4 fields.
    const int visible = api.column_count(stmt) - hidden;
    TypeMappingOptions options;
    options.useUnicode = m_connection->Options.UseUnicode;
    options.advancedTypeDetection = Options.AdvancedTypeDetection;
    options.enableAutoInc = Options.EnableAutoInc;
    QHash<QString, int> primaryKeyCount; // per table: the rowid alias needs a single key
    QSet<QString> used;
    result.fieldsDefined = true;
    result.fields.clear();
    result.shownCharacters.clear();
    for (int i = 0; i < visible; ++i) {
        ColumnTypeInput input;
        input.name = Utf8(api.column_name(stmt, i));
        input.declaredType = Utf8(api.column_decltype(stmt, i));
        // 0 means no first row. The engine's type codes start at 1.
        input.firstRowType = haveRow ? api.column_type(stmt, i) : 0;
        const QString table = Utf8(api.column_table_name(stmt, i));
        const QString origin = Utf8(api.column_origin_name(stmt, i));
        const QString database = Utf8(api.column_database_name(stmt, i));
        // Only a declared type of exactly INTEGER, ignoring case and surrounding spaces, is
        // checked. "INT" is never treated as a rowid alias.
        if (!table.isEmpty() &&
            input.declaredType.trimmed().compare("INTEGER", Qt::CaseInsensitive) == 0) {
            const char *type = nullptr, *collation = nullptr;
            int notNull = 0, pk = 0, autoinc = 0;
            if (api.table_column_metadata(db, database.toUtf8().constData(),
                                          table.toUtf8().constData(), origin.toUtf8().constData(),
                                          &type, &collation, &notNull, &pk,
                                          &autoinc) == SQLITE_OK &&
                pk) {
                // Keying on database and table counts main.t and another schema's t apart, and
                // runs the count query once per table.
                const QString key = database + QLatin1Char('.') + table;
                if (!primaryKeyCount.contains(key)) {
                    Statement info(
                        api, db,
                        QStringLiteral(
                            "SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE pk > 0"));
                    info.Bind(1, QVariant(table));
                    info.Bind(2, QVariant(database));
                    // A key of two columns, PRIMARY KEY (a, b), counts 2, so neither column is a
                    // rowid alias.
                    primaryKeyCount.insert(key, info.Step() ? int(info.Column(0).toLongLong()) : 0);
                }
                input.rowidAlias = primaryKeyCount.value(key) == 1;
            }
        }
        const FieldTypeChoice choice =
            MapColumnType(input, options, m_connection->DataTypeMap, DataTypeMap);
        // The same name twice (a join, "SELECT a, a") gets a number.
        QString name = input.name;
        // The check ignores case. Given "id", "ID", "id", the second becomes "ID_1", and the third
        // tries "id_1", then takes "id_2".
        for (int n = 1; used.contains(name.toLower()); ++n)
            name = input.name + QLatin1Char('_') + QString::number(n);
        used.insert(name.toLower());
        result.fields.push_back({name, choice.type, choice.size});
        result.shownCharacters.push_back(choice.shownCharacters);
    }
}

void TLiteDataSet::Fetch(sqlite3_stmt *stmt, bool define, int hidden, FetchResult &result) const
{
    const SqliteApi &api = m_connection->Api();
    sqlite3 *db = m_connection->Handle();
    RowStore &rows = result.rows;
    // The store is emptied before the first step, so a step that fails leaves no old rows in the
    // result.
    rows.Reset(0);
    result.hidden = hidden;
    result.fieldsDefined = false;
    int rc = api.step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        ThrowEngineError(api, db, rc);
    // Counted after the first step: a statement that the engine prepared
    // again for a changed schema (another connection altered the table) may
    // have other columns than it had before.
    const int columns = api.column_count(stmt);
    rows.Reset(columns);
    // Fields stay across a refresh unless the columns themselves changed.
    std::vector<QString> signature;
    signature.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c)
        signature.push_back(Utf8(api.column_name(stmt, c)) + QLatin1Char(' ') +
                            Utf8(api.column_decltype(stmt, c)));
    // Fields are rebuilt when forced, when the number of visible columns differs, or when any
    // column's name or declared type changed. For example, a column added by ALTER TABLE changes
    // the count.
    if (define || FieldCount() != columns - hidden || signature != m_columnSignature) {
        DefineFields(stmt, rc == SQLITE_ROW, hidden, result);
        result.columnSignature = std::move(signature);
    }
    // A UTF-16 database's texts are read as the code units stored: the
    // engine's own UTF-8 of them may not find their row again.
    const bool utf16 = IsUtf16Database(api, db);
    // Each column's buffer holds the converted UTF-8 of the current row. The pointer stored in
    // data stays valid until that column is converted again.
    std::vector<std::string> texts(utf16 ? size_t(columns) : 0);
    // The hot loop: one pass; each row is sized first, then its cells are copied
    // once, straight from the engine's buffers into the row store.
    std::vector<int> types(static_cast<size_t>(columns));
    std::vector<const char *> data(static_cast<size_t>(columns));
    std::vector<int> sizes(static_cast<size_t>(columns));
    while (rc == SQLITE_ROW) {
        size_t bytes = 0;
        // The first pass reads each column's type before any text or blob call could convert the
        // value, then sums the row's size.
        for (int c = 0; c < columns; ++c) {
            const int type = api.column_type(stmt, c);
            types[size_t(c)] = type;
            if (type == SQLITE_TEXT && utf16) {
                const auto *units = static_cast<const char16_t *>(api.column_text16(stmt, c));
                const std::string_view text =
                    Utf16AsUtf8(texts[size_t(c)], units, size_t(api.column_bytes16(stmt, c)) / 2);
                data[size_t(c)] = text.data();
                sizes[size_t(c)] = int(text.size());
                bytes += RowStore::CellBytes(RowStore::Kind::Text, sizes[size_t(c)]);
            } else if (type == SQLITE_TEXT) {
                data[size_t(c)] = reinterpret_cast<const char *>(api.column_text(stmt, c));
                sizes[size_t(c)] = api.column_bytes(stmt, c);
                bytes += RowStore::CellBytes(RowStore::Kind::Text, sizes[size_t(c)]);
            } else if (type == SQLITE_BLOB) {
                data[size_t(c)] = static_cast<const char *>(api.column_blob(stmt, c));
                sizes[size_t(c)] = api.column_bytes(stmt, c);
                bytes += RowStore::CellBytes(RowStore::Kind::Blob, sizes[size_t(c)]);
            } else {
                // Integer and float cells are both sized with the Integer kind.
                bytes += RowStore::CellBytes(type == SQLITE_NULL ? RowStore::Kind::Null
                                                                 : RowStore::Kind::Integer);
            }
        }
        // The whole record is reserved at its exact size, filled in order, and then committed by
        // AppendRecord.
        char *record = rows.Reserve(bytes);
        char *at = record;
        for (int c = 0; c < columns; ++c) {
            switch (types[size_t(c)]) {
            case SQLITE_INTEGER:
                at = RowStore::WriteInteger(at, api.column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                at = RowStore::WriteFloat(at, api.column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                at = RowStore::WriteText(at, data[size_t(c)], sizes[size_t(c)]);
                break;
            case SQLITE_BLOB:
                at = rows.WriteBlob(at, data[size_t(c)], sizes[size_t(c)]);
                break;
            default:
                at = RowStore::WriteNull(at);
            }
        }
        rows.AppendRecord(record);
        rc = api.step(stmt);
    }
    // The loop ends on anything other than a row, so an engine error after some rows still throws,
    // and those rows are never put in place.
    if (rc != SQLITE_DONE)
        ThrowEngineError(api, db, rc);
}

void TLiteDataSet::PutInPlace(FetchResult &result)
{
    // The old rows go into `result` and are freed with it.
    SwapRows(result.rows);
    // The fields are replaced only when DefineFields ran for this read. Otherwise the dataset's
    // current fields stay.
    if (result.fieldsDefined) {
        ClearFields();
        for (size_t i = 0; i < result.fields.size(); ++i) {
            const FieldDef &def = result.fields[i];
            AddField(def.name, def.type, def.size)->SetShownCharacters(result.shownCharacters[i]);
        }
        m_columnSignature = std::move(result.columnSignature);
    }
    m_hidden = result.hidden;
    m_producingSql = result.producingSql;
    m_producingParams = result.producingParams;
    m_producingReadOnly = result.producingReadOnly;
    m_identity = std::move(result.identity);
    // Each field is read-only unless the identity can write its column.
    for (int i = 0; i < FieldCount(); ++i)
        Field(i)->SetReadOnly(!m_identity.Writable(i));
}

void TLiteDataSet::FetchAgain()
{
    CheckConnected();
    // A statement that writes is never repeated, because re-running, for example, an INSERT with
    // RETURNING would change the database again.
    if (m_producingSql.isEmpty() || !m_producingReadOnly)
        throw EDatabaseError(QStringLiteral(
            "Refresh refused: the statement that produced these rows changes the database."));
    // Read aside: until the read is whole, the dataset and every view of it
    // keep the rows they had, also while the windows repaint during the run.
    FetchResult result;
    {
        TLiteConnection::RunScope run(*m_connection, result.rows);
        const SqliteApi &api = m_connection->Api();
        sqlite3 *db = m_connection->Handle();
        // The saved text is prepared again and gets run.Turn, just as the walk in RunAndFetch
        // does.
        Statement stmt(api, db, m_producingSql, run.Turn());
        BindAll(stmt, m_producingParams);
        // This is checked again on the new prepare, because the engine decides read-only status
        // from the schema it sees now.
        if (!api.stmt_readonly(stmt.Handle()))
            throw EDatabaseError(QStringLiteral(
                "Refresh refused: the statement that produced these rows changes the database."));
        // define is false, so the fields stay unless the columns changed. m_hidden keeps the same
        // trailing columns out of sight.
        Fetch(stmt.Handle(), false, m_hidden, result);
        result.producingSql = m_producingSql;
        result.producingParams = m_producingParams;
        result.producingReadOnly = true;
        // The table may have changed since the open (a column dropped or added).
        ResolveIdentity(stmt.Handle(), result);
    }
    PutInPlace(result);
}

void TLiteDataSet::InternalPost(int row, bool inserted)
{
    CheckConnected();
    std::vector<QVariant> &buffer = EditBuffer();
    // The buffer spans every stored column, including hidden ones. Their changed flags stay false.
    buffer.resize(size_t(Rows().ColumnCount()));
    std::vector<bool> changed(buffer.size(), false);
    for (int i = 0; i < FieldCount(); ++i)
        changed[size_t(i)] = FieldChanged(i);
    // Both calls get the current row store and the row number, and send only the columns flagged
    // as changed.
    if (inserted)
        m_identity.Insert(m_connection->Api(), m_connection->Handle(), Rows(), row, buffer,
                          changed);
    else
        m_identity.Update(m_connection->Api(), m_connection->Handle(), Rows(), row, buffer,
                          changed);
}

void TLiteDataSet::InternalDelete(int row)
{
    CheckConnected();
    // The identity removes the row from the database through the connection's handle.
    m_identity.Delete(m_connection->Api(), m_connection->Handle(), Rows(), row);
}
