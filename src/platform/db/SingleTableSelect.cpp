#include "platform/db/SingleTableSelect.h"

#include "platform/core/Exception.h"
#include "platform/db/Statement.h"

#include <algorithm>

namespace {

// The words the test tells apart; every other word is None.
enum class Keyword : quint8 {
    None,
    Select,
    From,
    As,
    Where,
    Group,
    Having,
    Order,
    Limit,
    Window,
    Union,
    Intersect,
    Except,
    Distinct,
    Join,
    With,
    Values,
};

struct KeywordText
{
    const char *text;
    Keyword keyword;
};

constexpr KeywordText Keywords[] = {
    {"SELECT", Keyword::Select},     {"FROM", Keyword::From},           {"AS", Keyword::As},
    {"WHERE", Keyword::Where},       {"GROUP", Keyword::Group},         {"HAVING", Keyword::Having},
    {"ORDER", Keyword::Order},       {"LIMIT", Keyword::Limit},         {"WINDOW", Keyword::Window},
    {"UNION", Keyword::Union},       {"INTERSECT", Keyword::Intersect}, {"EXCEPT", Keyword::Except},
    {"DISTINCT", Keyword::Distinct}, {"JOIN", Keyword::Join},           {"WITH", Keyword::With},
    {"VALUES", Keyword::Values},
};

constexpr qsizetype LongestKeyword = 9;

// The keyword that a word is once upper-cased. A word of other letters than
// ASCII goes through the full Unicode upper-casing, which may make ASCII of
// it ("\u017Felect" is "SELECT" then), as the test has always read words.
Keyword KeywordOf(QStringView word)
{
    QString upper;
    char ascii[LongestKeyword];
    const bool plain =
        std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!plain) {
        upper = word.toString().toUpper();
        word = upper;
    }
    if (word.size() > LongestKeyword)
        return Keyword::None;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 0x80)
            return Keyword::None;
        ascii[i] = char(c >= u'a' && c <= u'z' ? c - 0x20 : c);
    }
    const QLatin1StringView text(ascii, word.size());
    for (const KeywordText &k : Keywords)
        if (text == QLatin1StringView(k.text))
            return k.keyword;
    return Keyword::None;
}

// A token is eight bytes and a place in the text, so that reading a text of
// many megabytes costs little more than the text itself.
struct Token
{
    // Name: a quoted identifier; String: a text in single quotes, which the
    // engine also takes for a name where a name must stand.
    enum Kind : quint8 { Word, Name, String, Open, Close, Comma, Dot, Semicolon, Star, Other };
    Kind kind;
    Keyword keyword = Keyword::None;
    // A word, name or string: where it starts in the text. An opening
    // bracket: the token that closes it, -1 when none does.
    int at = -1;

    bool IsWord(Keyword word) const { return kind == Word && keyword == word; }
    bool IsStar() const { return kind == Star; }
    bool CanBeName() const { return kind == Word || kind == Name || kind == String; }
};

bool IsWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

QChar ClosingQuote(QChar open)
{
    return open == u'[' ? QChar(u']') : open;
}

// Where the quoted text that opens at `open` ends, past its closing quote, a
// doubled quote standing for one; with `text`, its unquoted text goes there.
int PastQuoted(const QString &sql, int open, QString *text = nullptr)
{
    const QChar close = ClosingQuote(sql[open]);
    const int n = int(sql.size());
    int i = open + 1;
    while (i < n) {
        if (sql[i] == close) {
            if (i + 1 < n && sql[i + 1] == close && close != u']') {
                if (text)
                    *text += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (text)
            *text += sql[i];
        ++i;
    }
    return n;
}

// Words, names, brackets and commas of an SQL text; comments are skipped and
// literals and quoted names kept whole, so a keyword inside them never counts.
class Tokens
{
public:
    explicit Tokens(const QString &sql) : m_sql(sql) { Tokenize(); }

    size_t size() const { return m_tokens.size(); }
    bool empty() const { return m_tokens.empty(); }
    const Token &operator[](size_t i) const { return m_tokens[i]; }

    // A word as written, or the unquoted text of a name or string, a doubled
    // quote standing for one.
    QString Name(size_t i) const
    {
        const Token &t = m_tokens[i];
        if (t.kind == Token::Word) {
            const qsizetype n = m_sql.size();
            qsizetype j = t.at;
            while (j < n && IsWordPart(m_sql[j]))
                ++j;
            return m_sql.mid(t.at, j - t.at);
        }
        QString text;
        PastQuoted(m_sql, t.at, &text);
        return text;
    }

private:
    void Tokenize()
    {
        const QString &sql = m_sql;
        const int n = int(sql.size());
        // Most texts hold far fewer tokens than a quarter of their length.
        m_tokens.reserve(size_t(n / 4 + 16));
        int i = 0;
        std::vector<int> open; // brackets not closed yet
        while (i < n) {
            const QChar c = sql[i];
            const int start = i;
            if (c.isSpace()) {
                ++i;
            } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
                while (i < n && sql[i] != u'\n')
                    ++i;
            } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
                const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
                i = end < 0 ? n : end + 2;
            } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
                i = PastQuoted(sql, i);
                m_tokens.push_back(
                    {c == u'\'' ? Token::String : Token::Name, Keyword::None, start});
            } else if (IsWordStart(c)) {
                while (i < n && IsWordPart(sql[i]))
                    ++i;
                m_tokens.push_back(
                    {Token::Word, KeywordOf(QStringView(sql).mid(start, i - start)), start});
            } else {
                ++i;
                Token::Kind kind = Token::Other;
                if (c == u'(')
                    kind = Token::Open;
                else if (c == u')')
                    kind = Token::Close;
                else if (c == u',')
                    kind = Token::Comma;
                else if (c == u'.' && !(i < n && sql[i].isDigit()))
                    kind = Token::Dot;
                else if (c == u';')
                    kind = Token::Semicolon;
                else if (c == u'*')
                    kind = Token::Star;
                // No test tells one other token from several in a row: a run
                // of them (a number, an operator) is kept as one.
                if (kind == Token::Other && !m_tokens.empty() &&
                    m_tokens.back().kind == Token::Other)
                    continue;
                m_tokens.push_back({kind});
                if (kind == Token::Open) {
                    open.push_back(int(m_tokens.size()) - 1);
                } else if (kind == Token::Close && !open.empty()) {
                    m_tokens[size_t(open.back())].at = int(m_tokens.size()) - 1;
                    open.pop_back();
                }
            }
        }
    }

    QString m_sql;
    std::vector<Token> m_tokens;
};

// The index of the bracket that closes the one at `open`; `end` when none
// does before `end`. Each bracket knows its partner, so that following
// brackets costs nothing however deep they nest.
size_t Closing(const Tokens &tokens, size_t open, size_t end)
{
    const int match = tokens[open].at;
    return match >= 0 && size_t(match) < end ? size_t(match) : end;
}

// A word that ends a FROM clause.
bool IsClauseEnd(const Token &token)
{
    switch (token.kind == Token::Word ? token.keyword : Keyword::None) {
    case Keyword::Where:
    case Keyword::Group:
    case Keyword::Having:
    case Keyword::Order:
    case Keyword::Limit:
    case Keyword::Window:
        return true;
    default:
        return false;
    }
}

// A word that makes rows of more than one table row.
bool IsRefusedWord(Keyword keyword)
{
    switch (keyword) {
    case Keyword::Union:
    case Keyword::Intersect:
    case Keyword::Except:
    case Keyword::Distinct:
    case Keyword::Group:
    case Keyword::Join:
    case Keyword::With:
    case Keyword::Values:
        return true;
    default:
        return false;
    }
}

// A word anywhere in [begin, end) that makes rows of more than one table row
// (compound, DISTINCT, GROUP BY, JOIN, WITH, VALUES), or a comma between the
// items of a FROM clause at any depth.
bool RefusedAnywhere(const Tokens &tokens, size_t begin, size_t end)
{
    // Whether a FROM clause is open, one per nesting level.
    std::vector<bool> inFrom(1, false);
    for (size_t i = begin; i < end; ++i) {
        const Token &t = tokens[i];
        switch (t.kind) {
        case Token::Word:
            if (IsRefusedWord(t.keyword))
                return true;
            if (t.keyword == Keyword::From)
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
            while (i < end && !tokens[i].IsWord(Keyword::From))
                i = tokens[i].kind == Token::Open ? Closing(tokens, i, end) + 1 : i + 1;
        }
        for (; i < end && !tokens[i].IsWord(Keyword::From); ++i) {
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
            if (tokens[j].IsWord(Keyword::Select))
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
        for (size_t i = begin; i < end && !tokens[i].IsWord(Keyword::From); ++i) {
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
            if (begin + 1 < close && tokens[begin + 1].IsWord(Keyword::Select))
                return Select(tokens, begin + 1, close, level + 1);
            return FromItems(tokens, begin + 1, close, level);
        }
        if (!tokens[begin].CanBeName())
            return false;
        QString schema;
        QString name = tokens.Name(begin);
        size_t next = begin + 1;
        if (next + 1 < end && tokens[next].kind == Token::Dot && tokens[next + 1].CanBeName()) {
            schema = name;
            name = tokens.Name(next + 1);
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
            const Tokens tokens(definition);
            size_t as = 0;
            while (as < tokens.size() && !tokens[as].IsWord(Keyword::As)) {
                if (tokens[as].kind == Token::Open)
                    as = Closing(tokens, as, tokens.size());
                ++as;
            }
            const size_t select = as + 1;
            if (select >= tokens.size() || !tokens[select].IsWord(Keyword::Select) ||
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
    const Tokens tokens(sql);
    if (tokens.empty() || !tokens[0].IsWord(Keyword::Select))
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
