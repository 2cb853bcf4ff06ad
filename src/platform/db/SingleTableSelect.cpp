#include "platform/db/SingleTableSelect.h"

#include "platform/core/Exception.h"
#include "platform/db/Statement.h"

#include <QSet>

#include <algorithm>

namespace {

struct Token
{
    // Name: a quoted identifier; String: a text in single quotes, which the
    // engine also takes for a name where a name must stand.
    enum Kind { Word, Name, String, Open, Close, Comma, Dot, Semicolon, Other } kind;
    QString text; // upper-case for words
    // A word as written, the unquoted text of a name or string, or the
    // character of any other token.
    QString name;

    bool IsWord(const char *word) const { return kind == Word && text == QLatin1String(word); }
    bool IsStar() const { return kind == Other && name == QLatin1String("*"); }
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
            tokens.push_back({kind, QString(), QString(c)});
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
    explicit SourceCheck(const ViewDefinitions &views, const SubqueryColumns &subqueries = {})
        : m_views(views), m_subqueries(subqueries)
    {
    }

    // The SELECT in [begin, end), whose first token is the word SELECT.
    bool Select(const Tokens &tokens, size_t begin, size_t end, int level) const
    {
        size_t i = begin + 1;
        // The result columns: a subquery among them reports the origin of a
        // column of its own row, which may be another row of the same table.
        // Those of the statement itself may be read as expressions instead,
        // where it is known which result columns they give.
        if (level == 0 && m_subqueries.columns) {
            if (!ColumnsOfSubqueries(tokens, i, end))
                return false;
            while (i < end && !tokens[i].IsWord("FROM"))
                i = tokens[i].kind == Token::Open ? Closing(tokens, i, end) + 1 : i + 1;
        }
        for (; i < end && !tokens[i].IsWord("FROM"); ++i) {
            if (tokens[i].kind != Token::Open)
                continue;
            const size_t close = Closing(tokens, i, end);
            if (HoldsSelect(tokens, i, close))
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

    static bool HoldsSelect(const Tokens &tokens, size_t begin, size_t end)
    {
        for (size_t j = begin; j < end; ++j)
            if (tokens[j].IsWord("SELECT"))
                return true;
        return false;
    }

    // Notes the result columns that subqueries among the result columns
    // starting at `begin` give, when their places are known: each item gives
    // one column, but a star gives the table's columns, so one star at most.
    bool ColumnsOfSubqueries(const Tokens &tokens, size_t begin, size_t end) const
    {
        struct Item
        {
            bool star = false;
            bool subquery = false;
        };
        std::vector<Item> items(1);
        for (size_t i = begin; i < end && !tokens[i].IsWord("FROM"); ++i) {
            if (tokens[i].kind == Token::Comma) {
                items.emplace_back();
            } else if (tokens[i].kind == Token::Open) {
                const size_t close = Closing(tokens, i, end);
                items.back().subquery = items.back().subquery || HoldsSelect(tokens, i, close);
                i = close;
            } else if (tokens[i].IsStar()) {
                items.back().star = true;
            }
        }
        const auto count = [&items](bool Item::*what) {
            return int(std::count_if(items.begin(), items.end(),
                                     [what](const Item &item) { return item.*what; }));
        };
        const int stars = count(&Item::star);
        if (count(&Item::subquery) == 0)
            return true;
        const int columnCount = m_subqueries.columnCount;
        if (stars > 1 || (stars == 0 && int(items.size()) != columnCount))
            return false;
        const int starWidth = columnCount - (int(items.size()) - 1);
        if (starWidth < 0)
            return false;
        int column = 0;
        for (const Item &item : items) {
            if (item.subquery)
                m_subqueries.columns->push_back(column);
            column += item.star ? starWidth : 1;
        }
        return true;
    }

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
                return Select(tokens, begin + 1, close, level + 1);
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
    const SubqueryColumns &m_subqueries;
};

} // namespace

bool IsSingleTableSelect(const QString &sql, const ViewDefinitions &views,
                         const SubqueryColumns &subqueries)
{
    if (subqueries.columns)
        subqueries.columns->clear();
    const Tokens tokens = Tokenize(sql);
    if (tokens.empty() || !tokens[0].IsWord("SELECT"))
        return false;
    return !RefusedAnywhere(tokens, 0, tokens.size()) &&
           SourceCheck(views, subqueries).Select(tokens, 0, tokens.size(), 0);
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
