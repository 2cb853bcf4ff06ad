#pragma once

#include "shell/WindowsVersionInfo.h"

#include <QString>

#include <optional>

// The program's file version: major, minor, release, build.
struct FileVersion
{
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

// The version the build compiled in; none when the build declared no major number.
std::optional<FileVersion> CompiledFileVersion();
// The parts as the build spells them; an empty major means none, other empty
// parts count as 0.
std::optional<FileVersion> FileVersionFromParts(const char *major, const char *minor,
                                                const char *release, const char *build);

// The version joined from 1 to 4 parts (less than 1: major alone, more than 5:
// all four), exactly 5 the build number alone; "(not declared)" without one.
QString VersionText(const std::optional<FileVersion> &version, int parts);
// VersionText of the program's own version.
QString GetVersionText(int parts);

// The operating system's line in the About box.
QString WindowsVersionLine(const WindowsVersionInfo &info, const QString &bitnessText);

// Fills the record from the text of os-release and the kernel release of
// uname: ProductName = NAME (else PRETTY_NAME, which repeats version and
// codename), CurrentVersion = VERSION_ID, or Debian's point release (the text
// of debian_version, such as 12.11) where that refines it; major and minor =
// its first two numbers, DisplayVersion = " (" + VERSION_CODENAME + ")",
// CurrentBuildNumber = the kernel release, UBR 0. What is missing stays empty or 0.
WindowsVersionInfo WindowsVersionFromOsRelease(const QString &osRelease,
                                               const QString &kernelRelease,
                                               const QString &debianVersion = QString());

// The same from the files at the two paths (a missing file reads as empty).
WindowsVersionInfo ReadOsVersion(const QString &osReleasePath, const QString &debianVersionPath,
                                 const QString &kernelRelease);
