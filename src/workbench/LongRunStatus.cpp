/*
 * Builds the status panel text for a long run from its row count.
 */
#include "workbench/LongRunStatus.h"

QString LongRunStatusText(const QString &statusText, qint64 rowsRead)
{
    return statusText + QStringLiteral(" [ ") + QString::number(rowsRead) +
           QStringLiteral(" rows read, Esc interrupts ]");
}
