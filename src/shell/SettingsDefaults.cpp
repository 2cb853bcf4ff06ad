#include "shell/Settings.h"

namespace {

// The folder part with its trailing "/", or empty for a bare name.
QString ExtractFilePath(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString ExtractFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Replaces the extension after the name's last dot, or appends one; a dot in
// a folder name is not an extension.
QString ChangeFileExt(const QString &path, const QString &extension)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= path.lastIndexOf(u'/'))
        return path + extension;
    return path.left(dot) + extension;
}

} // namespace

void InitMainUnitDefaults(const QString &programFilePath, ProgramInfo &programInfo,
                          MainSettings &settings, MainViewState &viewState)
{
    programInfo = ProgramInfo();
    settings = MainSettings();
    viewState = MainViewState();

    programInfo.ProgramFolder = ExtractFilePath(programFilePath);
    programInfo.IniFilePath = ChangeFileExt(programFilePath, QStringLiteral(".ini"));
    programInfo.SQLTabsFolder = programInfo.ProgramFolder + QStringLiteral("SQLtabs");
    programInfo.BackupFolder = programInfo.ProgramFolder + QStringLiteral("Backup");
    const QString programName = ExtractFileName(programFilePath);
    settings.DatabaseFile = ChangeFileExt(programName, QStringLiteral(".db3"));
}
