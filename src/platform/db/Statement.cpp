/*
 * Wraps the engine's prepare, bind, step and column calls, turning every failing return code into
 * EDatabaseError through ThrowEngineError. StatementWalk converts the whole SQL text to UTF-8 once
 * and hands out its statements one at a time from a tail pointer that moves forward. A Statement
 * either prepares its own text through a walk and refuses anything after the first statement, or
 * takes over one a walk prepared. ExecuteAll joins the two, running each statement to its end
 * before the next is prepared, so each is prepared against what the earlier ones did. Texts of a
 * UTF-16 database pass through the StoredText conversions on bind and read.
 */
#include "platform/db/Statement.h"

#include "platform/core/Exception.h"
#include "platform/db/SqliteApi.h"
#include "platform/db/StoredText.h"

#include <algorithm>

namespace {

// The text as the engine takes it. A long one is made in pieces, with a turn
// after each, never splitting a character of two UTF-16 units.
QByteArray Utf8(const QString &text, const std::function<void()> &turn)
{
    // 1 << 18 is 262144 UTF-16 units per piece; a text no longer than one piece, or with no turn
    // to call, is converted in one go.
    constexpr qsizetype Piece = 1 << 18;
    if (!turn || text.size() <= Piece)
        return text.toUtf8();
    QByteArray utf8;
    // One byte per unit plus an eighth: ASCII text fits without growing, while longer encodings
    // grow the array as needed.
    utf8.reserve(text.size() + text.size() / 8);
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(at + Piece, text.size());
        // A piece that would end on a high surrogate takes its low half as well, so the pair is
        // converted together and encodes as one character.
        if (end < text.size() && text[end - 1].isHighSurrogate())
            ++end;
        utf8 += QStringView(text).sliced(at, end - at).toUtf8();
        at = end;
        turn();
    }
    return utf8;
}

} // namespace

const QString MoreThanOneStatementMessage =
    QStringLiteral("SQL text refused: it holds more than one statement.");

void ThrowEngineError(const SqliteApi &api, sqlite3 *db, int rc)
{
    // With a connection its latest error message is used; without one, only the generic text for
    // the code is available.
    const char *message = db ? api.errmsg(db) : api.errstr(rc);
    throw EDatabaseError(QString::fromUtf8(message ? message : "unknown error"));
}

Statement::Statement(const SqliteApi &api, sqlite3 *db, const QString &sql,
                     const std::function<void()> &turn)
    : m_api(api), m_db(db)
{
    // An empty or blank text makes Next return null without throwing, leaving m_stmt null; a text
    // that hits a NUL before any statement throws from Next.
    StatementWalk walk(api, db, sql, nullptr, turn);
    m_stmt = walk.Next();
    // A throwing constructor never runs the destructor, so the first statement has to be finalized
    // here or it would leak.
    try {
        walk.RefuseFurther();
    } catch (...) {
        api.finalize(m_stmt);
        m_stmt = nullptr;
        throw;
    }
}

// Takes ownership: whoever got prepared from the walk must not finalize it again.
Statement::Statement(const SqliteApi &api, sqlite3 *db, sqlite3_stmt *prepared)
    : m_api(api), m_db(db), m_stmt(prepared)
{
}

Statement::~Statement()
{
    if (m_stmt)
        m_api.finalize(m_stmt);
}

void Statement::Bind(int index, const QVariant &value)
{
    const SqliteApi &api = m_api;
    sqlite3_stmt *stmt = m_stmt;
    int rc = SQLITE_OK;
    // Only a QVariant with no type binds NULL; a null QString still has the QString type and binds
    // as empty text. Every type not named below goes through toLongLong, so a bool binds 0 or 1.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        rc = api.bind_null(stmt, index);
        break;
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, needed because utf8 dies at the end of
        // this case.
        rc = api.bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A zero-length blob stays a blob, not NULL: bind a valid pointer.
        const char *data = bytes.isEmpty() ? "" : bytes.constData();
        rc = api.bind_blob(stmt, index, data, int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        rc = api.bind_double(stmt, index, value.toDouble());
        break;
    default:
        rc = api.bind_int64(stmt, index, value.toLongLong());
        break;
    }
    if (rc != SQLITE_OK)
        ThrowEngineError(api, m_db, rc);
}

void Statement::BindInPlace(int index, const RowStore::Cell &cell)
{
    // An empty text or blob needs a valid pointer, or it binds as NULL.
    const char *data = cell.data ? cell.data : "";
    int rc = SQLITE_OK;
    switch (cell.kind) {
    case RowStore::Kind::Null:
        rc = m_api.bind_null(m_stmt, index);
        break;
    case RowStore::Kind::Integer:
        rc = m_api.bind_int64(m_stmt, index, cell.integer);
        break;
    case RowStore::Kind::Float:
        rc = m_api.bind_double(m_stmt, index, cell.real);
        break;
    case RowStore::Kind::Text:
        // Any other text in the generalized form is plain UTF-8, which the engine converts itself
        // without loss, so only a lone surrogate needs the UTF-16 route.
        if (m_utf16Texts && HoldsLoneSurrogate(data, size_t(cell.size))) {
            // Bound as UTF-8, the engine would store another character there.
            const std::u16string units = Utf16Units(data, size_t(cell.size));
            // The byte count is twice the unit count; units dies with this block, hence TRANSIENT
            // instead of STATIC.
            rc = m_api.bind_text16(m_stmt, index, units.data(), int(units.size() * 2),
                                   SQLITE_TRANSIENT);
        } else {
            rc = m_api.bind_text(m_stmt, index, data, cell.size, SQLITE_STATIC);
        }
        break;
    case RowStore::Kind::Blob:
        rc = m_api.bind_blob(m_stmt, index, data, cell.size, SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK)
        ThrowEngineError(m_api, m_db, rc);
}

bool Statement::Step()
{
    // Every other code throws, SQLITE_BUSY included, so a locked database never looks like an
    // empty result.
    const int rc = m_api.step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    ThrowEngineError(m_api, m_db, rc);
}

void Statement::RunToEnd()
{
    while (Step()) {
    }
}

RowStore::Cell Statement::ColumnCell(int column) const
{
    RowStore::Cell cell;
    // NULL and any unknown type code leave the cell as default-constructed.
    switch (m_api.column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        cell.kind = RowStore::Kind::Integer;
        cell.integer = m_api.column_int64(m_stmt, column);
        break;
    case SQLITE_FLOAT:
        cell.kind = RowStore::Kind::Float;
        cell.real = m_api.column_double(m_stmt, column);
        break;
    case SQLITE_TEXT:
        cell.kind = RowStore::Kind::Text;
        // Reading the engine's UTF-16 units and encoding them here keeps a lone surrogate, which
        // the engine's own UTF-8 conversion would not.
        if (m_utf16Texts) {
            // One buffer per column, made at once: a cell read before points
            // into its buffer, which must not move.
            if (m_texts.empty())
                m_texts.resize(size_t(m_api.column_count(m_stmt)));
            // The text is fetched before its byte count, as the engine requires for the count to
            // match the form returned. Each column reuses its own buffer, so a cell stays valid
            // until that same column is read again.
            const auto *units = static_cast<const char16_t *>(m_api.column_text16(m_stmt, column));
            const std::string_view text = Utf16AsUtf8(
                m_texts[size_t(column)], units, size_t(m_api.column_bytes16(m_stmt, column)) / 2);
            cell.data = text.data();
            cell.size = int(text.size());
        } else {
            // Same order as above: text first, then its byte count.
            cell.data = reinterpret_cast<const char *>(m_api.column_text(m_stmt, column));
            cell.size = m_api.column_bytes(m_stmt, column);
        }
        break;
    case SQLITE_BLOB:
        cell.kind = RowStore::Kind::Blob;
        // The engine gives a null pointer for a zero-length blob; BindInPlace turns that back into
        // an empty, non-null one.
        cell.data = static_cast<const char *>(m_api.column_blob(m_stmt, column));
        cell.size = m_api.column_bytes(m_stmt, column);
        break;
    default:
        break;
    }
    return cell;
}

QVariant Statement::Column(int column) const
{
    return RowStore::ToVariant(ColumnCell(column));
}

QString NulCharacterMessage(int line)
{
    return QStringLiteral("SQL text holds a NUL character at line %1: "
                          "the engine reads no further.")
        .arg(line);
}

StatementWalk::StatementWalk(const SqliteApi &api, sqlite3 *db, const QString &sql,
                             bool *beganInTransaction, const std::function<void()> &turn)
    : m_api(api), m_db(db), m_beganInTransaction(beganInTransaction), m_utf8(Utf8(sql, turn)),
      m_tail(m_utf8.constData()), m_end(m_tail + m_utf8.size())
{
}

sqlite3_stmt *StatementWalk::Next()
{
    // Sampled before each prepare, so it shows what the statements the caller ran since the
    // previous Next left behind.
    if (m_beganInTransaction)
        *m_beganInTransaction = m_api.get_autocommit(m_db) == 0;
    while (m_tail < m_end) {
        sqlite3_stmt *stmt = nullptr;
        const char *next = nullptr;
        // The count takes in the NUL that ends the buffer: without it the
        // engine copies the whole rest of the text before every statement.
        const int rc = m_api.prepare_v2(m_db, m_tail, int(m_end - m_tail) + 1, &stmt, &next);
        // Finalizing a null statement does nothing, so this holds whether or not one came back.
        if (rc != SQLITE_OK) {
            m_api.finalize(stmt);
            ThrowEngineError(m_api, m_db, rc);
        }
        // Blank or comment-only stretches give no statement but move next past them; a NUL gives
        // none and leaves next on it. Example: after "SELECT 1;" in "SELECT 1;\0x", the next
        // prepare starts at the NUL and returns nothing without moving.
        if (!stmt && next == m_tail) {
            // Preparing here again would give the same nothing for ever.
            m_nul = m_tail;
            m_tail = m_end;
            // Only a text with no statement before the NUL throws here; one cut short later ends
            // quietly, and RefuseFurther reports it where one statement is all that may run.
            if (!m_gaveStatement)
                throw EDatabaseError(NulCharacterMessage(LineOf(m_nul)));
            return nullptr;
        }
        m_tail = next;
        if (stmt) {
            m_gaveStatement = true;
            return stmt;
        }
    }
    return nullptr;
}

void StatementWalk::RefuseFurther()
{
    sqlite3_stmt *further = nullptr;
    try {
        // Any engine error in the rest, a syntax error say, becomes the more-than-one refusal, and
        // the first statement has not run.
        further = Next();
    } catch (const EDatabaseError &) {
        // Text that is not even SQL is still more than the one statement.
        throw EDatabaseError(MoreThanOneStatementMessage);
    }
    if (further) {
        m_api.finalize(further);
        throw EDatabaseError(MoreThanOneStatementMessage);
    }
    // After the one statement the text went on at a NUL that was never read past, so it is refused
    // rather than run in part.
    if (m_nul)
        throw EDatabaseError(NulCharacterMessage(LineOf(m_nul)));
}

int StatementWalk::LineOf(const char *at) const
{
    // Counted as the query splits its text: CR LF, LF and a lone CR each end a line.
    int line = 1;
    for (const char *c = m_utf8.constData(); c < at; ++c)
        if (*c == '\n' || (*c == '\r' && c[1] != '\n'))
            ++line;
    return line;
}

void ExecuteAll(const SqliteApi &api, sqlite3 *db, const QString &sql, TStatementScope scope)
{
    StatementWalk walk(api, db, sql);
    // If running a statement throws, its Statement finalizes it on the way out and nothing after
    // it is prepared.
    while (sqlite3_stmt *prepared = walk.Next()) {
        Statement stmt(api, db, prepared);
        // Checked after the first statement is prepared but before it runs, so nothing runs when
        // more follows.
        if (scope == TStatementScope::OneStatement)
            walk.RefuseFurther();
        stmt.RunToEnd();
    }
}

QString QuoteIdentifier(const QString &name)
{
    // Example: a"b becomes "a""b"; everything else, line breaks included, is copied as it is.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
