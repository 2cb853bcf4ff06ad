#include "platform/db/WriteBack.h"

#include "platform/core/Exception.h"
#include "platform/db/SqliteApi.h"
#include "platform/db/Statement.h"

#include <QSet>

namespace {

struct Token
{
    // Name: a quoted identifier; String: a text in single quotes, which the
    // engine also takes for a name where a name must stand.
    enum Kind { Word, Name, String, Open, Close, Comma, Dot, Semicolon, Other } kind;
    QString text; // upper-case for words
    QString name; // a word as written, or the unquoted text of a name or string

    bool IsWord(const char *word) const { return kind == Word && text == QLatin1String(word); }
    bool CanBeName() const { return kind == Word || kind == Name || kind == String; }
};

// Words, names, brackets and commas of an SQL text; comments are skipped and
// literals and quoted names kept whole, so a keyword inside them never counts.
std::vector<Token> Tokenize(const QString &sql)
{
    std::vector<Token> tokens;
    const int n = int(sql.size());
    int i = 0;
    // The text up to the closing quote, a doubled quote standing for one.
    auto quoted = [&](QChar close) {
        QString text;
        ++i;
        while (i < n) {
            if (sql[i] == close) {
                if (i + 1 < n && sql[i + 1] == close && close != QLatin1Char(']')) {
                    text += close;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            text += sql[i++];
        }
        return text;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == '\'') {
            tokens.push_back({Token::String, QString(), quoted(c)});
        } else if (c == '"' || c == '`') {
            tokens.push_back({Token::Name, QString(), quoted(c)});
        } else if (c == '[') {
            tokens.push_back({Token::Name, QString(), quoted(QLatin1Char(']'))});
        } else if (c.isLetter() || c == '_') {
            const int start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == '_' || sql[i] == '$'))
                ++i;
            const QString word = sql.mid(start, i - start);
            tokens.push_back({Token::Word, word.toUpper(), word});
        } else {
            Token::Kind kind = Token::Other;
            if (c == '(')
                kind = Token::Open;
            else if (c == ')')
                kind = Token::Close;
            else if (c == ',')
                kind = Token::Comma;
            else if (c == '.' && !(i + 1 < n && sql[i + 1].isDigit()))
                kind = Token::Dot;
            else if (c == ';')
                kind = Token::Semicolon;
            tokens.push_back({kind, QString(), QString()});
            ++i;
        }
    }
    return tokens;
}

using Tokens = std::vector<Token>;

// The index of the bracket that closes the one at `open`; `end` when none does.
size_t Closing(const Tokens &tokens, size_t open, size_t end)
{
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (tokens[i].kind == Token::Open)
            ++depth;
        else if (tokens[i].kind == Token::Close && --depth == 0)
            return i;
    }
    return end;
}

// A word that ends a FROM clause.
bool IsClauseEnd(const Token &token)
{
    static const QSet<QString> words = {QStringLiteral("WHERE"),  QStringLiteral("GROUP"),
                                        QStringLiteral("HAVING"), QStringLiteral("ORDER"),
                                        QStringLiteral("LIMIT"),  QStringLiteral("WINDOW")};
    return token.kind == Token::Word && words.contains(token.text);
}

// A word anywhere in [begin, end) that makes rows of more than one table row
// (compound, DISTINCT, GROUP BY, JOIN, WITH, VALUES), or a comma between the
// items of a FROM clause at any depth.
bool RefusedAnywhere(const Tokens &tokens, size_t begin, size_t end)
{
    static const QSet<QString> refused = {QStringLiteral("UNION"),  QStringLiteral("INTERSECT"),
                                          QStringLiteral("EXCEPT"), QStringLiteral("DISTINCT"),
                                          QStringLiteral("GROUP"),  QStringLiteral("JOIN"),
                                          QStringLiteral("WITH"),   QStringLiteral("VALUES")};
    // Whether a FROM clause is open, one per nesting level.
    std::vector<bool> inFrom(1, false);
    for (size_t i = begin; i < end; ++i) {
        const Token &t = tokens[i];
        switch (t.kind) {
        case Token::Word:
            if (refused.contains(t.text))
                return true;
            if (t.text == "FROM")
                inFrom.back() = true;
            else if (IsClauseEnd(t))
                inFrom.back() = false;
            break;
        case Token::Open:
            inFrom.push_back(false);
            break;
        case Token::Close:
            if (inFrom.size() > 1)
                inFrom.pop_back();
            break;
        case Token::Comma:
            if (inFrom.back())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// Follows what gives a SELECT its rows: the one item of its FROM clause, into
// bracketed lists, subqueries and views, each of which must hold one table's
// rows in turn.
class SourceCheck
{
public:
    explicit SourceCheck(const ViewDefinitions &views) : m_views(views) {}

    // The SELECT in [begin, end), whose first token is the word SELECT.
    bool Select(const Tokens &tokens, size_t begin, size_t end, int level) const
    {
        size_t i = begin + 1;
        // The result columns: a subquery among them reports the origin of a
        // column of its own row, which may be another row of the same table.
        for (; i < end && !tokens[i].IsWord("FROM"); ++i) {
            if (tokens[i].kind != Token::Open)
                continue;
            const size_t close = Closing(tokens, i, end);
            for (size_t j = i + 1; j < close; ++j)
                if (tokens[j].IsWord("SELECT"))
                    return false;
            i = close;
        }
        if (i >= end)
            return true; // no FROM: no table
        const size_t from = i + 1;
        for (i = from; i < end; ++i) {
            if (tokens[i].kind == Token::Open)
                i = Closing(tokens, i, end);
            else if (tokens[i].kind == Token::Semicolon || IsClauseEnd(tokens[i]))
                break;
        }
        return FromItems(tokens, from, std::min(i, end), level);
    }

private:
    static constexpr int MaxViewDepth = 32;

    // The content of a FROM clause or of brackets within it.
    bool FromItems(const Tokens &tokens, size_t begin, size_t end, int level) const
    {
        for (size_t i = begin; i < end; ++i) {
            if (tokens[i].kind == Token::Open)
                i = Closing(tokens, i, end);
            else if (tokens[i].kind == Token::Comma)
                return false;
        }
        if (begin >= end)
            return false;
        if (tokens[begin].kind == Token::Open) {
            const size_t close = Closing(tokens, begin, end);
            if (begin + 1 < close && tokens[begin + 1].IsWord("SELECT"))
                return Select(tokens, begin + 1, close, level);
            return FromItems(tokens, begin + 1, close, level);
        }
        if (!tokens[begin].CanBeName())
            return false;
        QString schema;
        QString name = tokens[begin].name;
        size_t next = begin + 1;
        if (next + 1 < end && tokens[next].kind == Token::Dot && tokens[next + 1].CanBeName()) {
            schema = name;
            name = tokens[next + 1].name;
            next += 2;
        }
        if (next < end && tokens[next].kind == Token::Open)
            return true; // a table-valued function
        return View(schema, name, level);
    }

    // A view is judged by the SELECT of its CREATE VIEW statement.
    bool View(const QString &schema, const QString &name, int level) const
    {
        if (!m_views)
            return true;
        if (level >= MaxViewDepth)
            return false;
        const std::optional<QStringList> definitions = m_views(schema, name);
        if (!definitions)
            return false;
        for (const QString &definition : *definitions) {
            const Tokens tokens = Tokenize(definition);
            size_t as = 0;
            while (as < tokens.size() && !tokens[as].IsWord("AS")) {
                if (tokens[as].kind == Token::Open)
                    as = Closing(tokens, as, tokens.size());
                ++as;
            }
            const size_t select = as + 1;
            if (select >= tokens.size() || !tokens[select].IsWord("SELECT") ||
                RefusedAnywhere(tokens, select, tokens.size()) ||
                !Select(tokens, select, tokens.size(), level + 1))
                return false;
        }
        return true;
    }

    const ViewDefinitions &m_views;
};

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

} // namespace

bool IsSingleTableSelect(const QString &sql, const ViewDefinitions &views)
{
    const Tokens tokens = Tokenize(sql);
    if (tokens.empty() || !tokens[0].IsWord("SELECT"))
        return false;
    return !RefusedAnywhere(tokens, 0, tokens.size()) &&
           SourceCheck(views).Select(tokens, 0, tokens.size(), 0);
}

ViewDefinitions CatalogueViews(const SqliteApi &api, sqlite3 *db)
{
    return [&api, db](const QString &schema, const QString &name) -> std::optional<QStringList> {
        try {
            QStringList schemas;
            if (!schema.isEmpty()) {
                schemas.append(schema);
            } else {
                // Unqualified, the name may stand for an object of any schema;
                // every view it may denote is judged.
                Statement list(api, db, QStringLiteral("SELECT name FROM pragma_database_list"));
                while (list.Step())
                    schemas.append(list.Column(0).toString());
                if (!schemas.contains(QLatin1String("temp"), Qt::CaseInsensitive))
                    schemas.append(QStringLiteral("temp"));
            }
            QStringList found;
            for (const QString &s : std::as_const(schemas)) {
                Statement views(api, db,
                                QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = "
                                               "'view' AND name = ?1 COLLATE NOCASE")
                                    .arg(QuoteIdentifier(s)));
                views.Bind(1, QVariant(name));
                while (views.Step())
                    found.append(views.Column(0).toString());
            }
            return found;
        } catch (const EDatabaseError &) {
            return std::nullopt;
        }
    };
}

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
    // A rowid alias (INTEGER PRIMARY KEY) reports its own name as origin, so the
    // primary-key rule below covers it.
    if (rowidColumn >= 0) {
        m_keyColumns = {rowidColumn};
        m_keyNames = {m_rowidName};
    } else if (!primaryKey.isEmpty()) {
        for (const QString &key : std::as_const(primaryKey)) {
            int found = -1;
            for (size_t i = 0; i < columns.size(); ++i)
                if (m_columnTargets[i].compare(key, Qt::CaseInsensitive) == 0) {
                    found = int(i);
                    break;
                }
            if (found < 0)
                return;
            m_keyColumns.push_back(found);
            m_keyNames.append(key);
        }
    } else {
        return;
    }
    m_valid = true;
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

QString RowIdentity::RowAsRead(const std::vector<int> &compared, const std::vector<QVariant> &row,
                               std::vector<QVariant> &values) const
{
    // The key first, in a form an index serves.
    QStringList parts;
    bool nullKey = false;
    for (size_t k = 0; k < m_keyColumns.size(); ++k) {
        parts.append(QuoteIdentifier(m_keyNames[k]) + QLatin1String(" IS ?"));
        values.push_back(row[size_t(m_keyColumns[k])]);
        nullKey = nullKey || !values.back().isValid();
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
        const QVariant &value = row[size_t(column)];
        const char *storageClass = nullptr;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            parts.append(name + QLatin1String(" IS NULL"));
            continue;
        case QMetaType::QString:
            storageClass = "text";
            break;
        case QMetaType::QByteArray:
            storageClass = "blob";
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            storageClass = "real";
            break;
        default: // bound as an integer (Statement::Bind)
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
                         const std::vector<QVariant> &keyValues, std::vector<QVariant> &row) const
{
    QStringList selected;
    for (size_t i = 0; i < m_columnTargets.size(); ++i) {
        if (!m_columnTargets[i].isEmpty())
            selected.append(QuoteIdentifier(m_columnTargets[i]));
        else if (std::find(m_keyColumns.begin(), m_keyColumns.end(), int(i)) != m_keyColumns.end())
            selected.append(QuoteIdentifier(m_rowidName));
        else
            selected.append(QStringLiteral("NULL"));
    }
    Statement read(api, db,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                       .arg(selected.join(QLatin1String(", ")), Target(), condition));
    for (size_t k = 0; k < keyValues.size(); ++k)
        read.Bind(int(k) + 1, keyValues[k]);
    if (!read.Step())
        return; // e.g. a trigger removed it: keep what was written
    for (size_t i = 0; i < m_columnTargets.size() && i < row.size(); ++i) {
        const bool key =
            std::find(m_keyColumns.begin(), m_keyColumns.end(), int(i)) != m_keyColumns.end();
        if (!m_columnTargets[i].isEmpty() || key)
            row[i] = read.Column(int(i));
    }
}

void RowIdentity::Update(const SqliteApi &api, sqlite3 *db, const std::vector<QVariant> &oldRow,
                         std::vector<QVariant> &newRow, const std::vector<bool> &changed) const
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
    std::vector<QVariant> asRead;
    const QString condition = RowAsRead(written, oldRow, asRead);
    InSavepoint(api, db, [&] {
        Statement update(api, db,
                         QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(Target(), sets.join(QLatin1String(", ")), condition));
        int index = 1;
        for (int column : written)
            update.Bind(index++, newRow[size_t(column)]);
        for (const QVariant &value : asRead)
            update.Bind(index++, value);
        update.RunToEnd();
        if (api.changes(db) != 1)
            throw EDatabaseError(TrailingMessage(false));
    });
    // Find the row by its key as it is now (the edit may have changed it).
    std::vector<QVariant> keyValues;
    for (int column : m_keyColumns)
        keyValues.push_back(newRow[size_t(column)]);
    ReRead(api, db, KeyCondition(), keyValues, newRow);
}

void RowIdentity::Insert(const SqliteApi &api, sqlite3 *db, std::vector<QVariant> &newRow,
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
    qint64 rowid = 0;
    InSavepoint(api, db, [&] {
        Statement insert(api, db, sql);
        int index = 1;
        for (int column : written)
            insert.Bind(index++, newRow[size_t(column)]);
        insert.RunToEnd();
        // A trigger may have dropped the row (RAISE(IGNORE)): then there is
        // nothing to read back, and the last rowid would name another row.
        if (api.changes(db) != 1)
            throw EDatabaseError(QStringLiteral("The row was not inserted."));
        rowid = api.last_insert_rowid(db);
    });

    if (!m_rowidName.isEmpty()) {
        ReRead(api, db, QuoteIdentifier(m_rowidName) + QLatin1String(" = ?"),
               {QVariant(qlonglong(rowid))}, newRow);
    } else {
        std::vector<QVariant> keyValues;
        for (int column : m_keyColumns)
            keyValues.push_back(newRow[size_t(column)]);
        ReRead(api, db, KeyCondition(), keyValues, newRow);
    }
}

void RowIdentity::Delete(const SqliteApi &api, sqlite3 *db, const std::vector<QVariant> &row) const
{
    if (!m_valid)
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    std::vector<int> columns;
    for (size_t i = 0; i < m_columnWritable.size(); ++i)
        if (m_columnWritable[i])
            columns.push_back(int(i));
    std::vector<QVariant> asRead;
    const QString condition = RowAsRead(columns, row, asRead);
    InSavepoint(api, db, [&] {
        Statement remove(api, db,
                         QStringLiteral("DELETE FROM %1 WHERE %2").arg(Target(), condition));
        int index = 1;
        for (const QVariant &value : asRead)
            remove.Bind(index++, value);
        remove.RunToEnd();
        if (api.changes(db) != 1)
            throw EDatabaseError(TrailingMessage(true));
    });
}
