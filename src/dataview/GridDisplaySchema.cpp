#include "dataview/GridDisplaySchema.h"

QString SchemaWindowText(const QString &sql)
{
    QString text = sql;
    text.replace(QLatin1Char('\t'), QStringLiteral("  "));
    return text;
}

void ShowTableSchemaText(const QString &) {}
