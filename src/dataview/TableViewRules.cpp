/*
 * Derives the text of the table-drop question, turning the table view's SQL-quoted name back into
 * the form the tables list shows before it goes into the question.
 */
#include "dataview/TableViewRules.h"

#include "platform/core/Exception.h"

QString ListedTableName(const QString &sqlName)
{
    const QChar quote = QLatin1Char('"');
    if (sqlName.size() < 2 || !sqlName.startsWith(quote) || !sqlName.endsWith(quote))
        return sqlName;
    QString inner = sqlName.mid(1, sqlName.size() - 2);
    inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
}

QString TableDropQuestion(const QString &listedName)
{
    return QStringLiteral("Delete this Table: ") + listedName + LineBreak
        + QStringLiteral("Deletion cannot be reversed!");
}
