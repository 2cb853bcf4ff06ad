/*
 * Builds the SQL texts and the message behind the schema listings and "Current Table Schema" as
 * plain strings that the handlers then run or show. SchemaListingSQL picks a select list, object
 * type, filter and order for each kind. TableSchemaSQL never holds the name: the name is bound as
 * ?1, and UnquotedTableName turns the table view's quoted name back into the stored one before the
 * binding.
 */
#include "dataview/SchemaListingsRules.h"

#include "platform/core/Exception.h"

#include <QStringList>

QString SchemaListingSQL(TSchemaKind Kind)
{
    QString select, type, notEngine, order;
    switch (Kind) {
    case TSchemaKind::skTables:
        select = QStringLiteral("SELECT tbl_name AS \"Tables\", sql");
        type = QStringLiteral("table");
        // Only the engine's "sqlite_" tables: "sqliteX" is a user's name.
        notEngine = QStringLiteral("AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        order = QStringLiteral("ORDER BY tbl_name");
        break;
    case TSchemaKind::skViews:
        select = QStringLiteral("SELECT name AS \"VIEWs\", sql");
        type = QStringLiteral("view");
        notEngine = QStringLiteral("AND name NOT LIKE 'sqlite%'");
        order = QStringLiteral("ORDER BY name");
        break;
    case TSchemaKind::skIndexes:
        select = QStringLiteral("SELECT name AS \"INDEXes\", sql");
        type = QStringLiteral("index");
        notEngine = QStringLiteral("AND name NOT LIKE 'sqlite%'");
        order = QStringLiteral("ORDER BY name");
        break;
    }
    // Each part is one line: for skViews the text reads SELECT name AS "VIEWs", sql, then FROM
    // sqlite_schema, WHERE type = 'view', AND name NOT LIKE 'sqlite%' and ORDER BY name, joined by
    // LineBreak.
    return QStringList{select, QStringLiteral("FROM sqlite_schema"),
                       QStringLiteral("WHERE type = '") + type + QLatin1Char('\''), notEngine,
                       order}
        .join(LineBreak);
}

QString UnquotedTableName(const QString &Name)
{
    // Names shorter than two characters are returned as they are, because a lone double quote
    // would count as both the opening and the closing quote; so is a name not enclosed at both
    // ends.
    if (Name.size() < 2 || !Name.startsWith(QLatin1Char('"')) || !Name.endsWith(QLatin1Char('"')))
        return Name;
    // For the name "a""b" enclosed in quotes, the quotes are dropped and the doubled quote becomes
    // single, giving a"b.
    QString name = Name.mid(1, Name.size() - 2);
    name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

QString TableSchemaSQL()
{
    // A double-quoted name read as a string would match a column of the schema
    // table when it has that column's name ("sql" is quoted as a reserved word).
    return QStringList{
        QStringLiteral("SELECT tbl_name AS \"Tables\", sql"),
        QStringLiteral("FROM sqlite_schema"),
        QStringLiteral("WHERE type = 'table'"),
        QStringLiteral("AND name = ?1"),
    }
        .join(LineBreak);
}

QString TableSchemaMessage(const QString &Name, const QString &sql)
{
    // The rule under the heading is always 27 "=" signs, whatever the name's length.
    return QStringLiteral("Current table [") + Name + QStringLiteral("] schema:") + LineBreak
           + QString(27, QLatin1Char('=')) + LineBreak + sql;
}
