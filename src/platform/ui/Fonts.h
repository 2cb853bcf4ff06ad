#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// The forms and the settings name Windows fonts (Tahoma, Courier New, ...).
// Those names stay what the program stores and shows; on Linux each one is
// drawn in a Debian font of the same metrics, or a close one, so texts keep
// the room the forms give them.
struct FontSubstitute
{
    QString family;             // the Windows name
    QStringList substitutes;    // Debian families, the first one installed wins
};

// The substitutes, one row per Windows name the program uses.
const QList<FontSubstitute> &WindowsFontSubstitutes();

// Registers the font files that are not in the system's font folders (the
// Tahoma of fonts-wine) and installs the substitutes. Runs once at start,
// before any window exists; calling it again changes nothing.
void InstallFontSubstitutes();

// A font for text whose columns must line up (the SQL tabs, plain memo text):
// the family as stored, and a monospaced face whenever that family and its
// substitutes are missing.
QFont MonospacedFont(const QString &family, int pointSize);
