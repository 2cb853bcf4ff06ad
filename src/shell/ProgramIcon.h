#pragma once

#include <QIcon>

// The program's icon, from the resources compiled into it: the same drawing
// the desktop entry names in the icon theme.
QIcon ProgramIcon();
