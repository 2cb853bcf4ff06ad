#pragma once

#include <QString>

// The per-user base folders of the XDG rules, without a trailing "/": the
// variable's value when it is an absolute path, else the default below the
// home folder.
QString XdgConfigHome(); // XDG_CONFIG_HOME, default ~/.config
QString XdgDataHome();   // XDG_DATA_HOME, default ~/.local/share
