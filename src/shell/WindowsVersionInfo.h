#pragma once

#include <QString>

// The operating system's name and version for the About box; each field is
// named after the value it comes from. Filled once at start, read afterwards.
struct WindowsVersionInfo
{
    QString ProductName;
    QString CurrentVersion;
    int CurrentMajorVersionNumber = 0;
    int CurrentMinorVersionNumber = 0;
    QString DisplayVersion; // " (" + version + ")" when there is one, else empty
    QString CurrentBuildNumber;
    int UBR = 0;
};
