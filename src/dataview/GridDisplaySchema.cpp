/*
 * Prepares a schema listing's SQL for the table-schema window and shows it modally; nothing is
 * shown when the main window or that window is null.
 */
#include "dataview/GridDisplaySchema.h"

#include "forms/TfrmCorvanemain.h"
#include "forms/TfrmTableSchema.h"
#include "platform/ui/Memo.h"

QString SchemaWindowText(const QString &sql)
{
    QString text = sql;
    text.replace(QLatin1Char('\t'), QStringLiteral("  "));
    return text;
}

void ShowTableSchemaText(const QString &text)
{
    if (!frmCorvanemain || !frmCorvanemain->frmTableSchema)
        return;
    TfrmTableSchema *window = frmCorvanemain->frmTableSchema;
    window->Memo1->SetText(text);
    window->ShowModal();
}
