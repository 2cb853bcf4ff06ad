/*
 * Loads the program's icon from its compiled-in SVG resource.
 */
#include "shell/ProgramIcon.h"

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/icons/SQLite-Corvanedb.svg"));
}
