#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;
struct SqliteApi;

// The CREATE VIEW statements that a name in a FROM clause may denote: in the
// schema named, or in any schema when `schema` is empty; none for a table.
// nullopt when the catalogue cannot be read.
using ViewDefinitions =
    std::function<std::optional<QStringList>(const QString &schema, const QString &name)>;

// Where the result columns that subqueries among a statement's own result
// columns give are noted, for a statement of `columnCount` result columns.
struct SubqueryColumns
{
    std::vector<int> *columns = nullptr;
    int columnCount = 0;
};

// Whether the statement is a plain SELECT of one table: no compound, DISTINCT,
// GROUP BY, join (JOIN or a comma between FROM items, also in brackets), WITH,
// VALUES or subquery among the result columns. A subquery in the FROM clause,
// and with `views` a view named there, is judged by its own SQL in the same
// way. Only such a result can have its rows written back, since the engine
// reports the origin of a UNION column, of a self-join's second table or of a
// subquery's column as a column of the first table, also through a view.
// With `subqueries`, a subquery among the statement's own result columns is
// no refusal where it is known which result columns it gives: those go into
// `subqueries.columns`, to be read as expressions, never written nor a key.
bool IsSingleTableSelect(const QString &sql, const ViewDefinitions &views = {},
                         const SubqueryColumns &subqueries = {});

// The views of the connection's catalogue, for IsSingleTableSelect.
ViewDefinitions CatalogueViews(const SqliteApi &api, sqlite3 *db);
