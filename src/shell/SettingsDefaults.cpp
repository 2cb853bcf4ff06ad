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
                          MainSettings &settings, MainViewState &viewState,
                          const std::optional<UserStorageFolders> &userStorage)
{
    programInfo = ProgramInfo();
    settings = MainSettings();
    viewState = MainViewState();

    const QString programName = ExtractFileName(programFilePath);
    programInfo.ProgramFolder = ExtractFilePath(programFilePath);
    const QString iniFolder = userStorage ? userStorage->configFolder : programInfo.ProgramFolder;
    programInfo.IniFilePath = iniFolder + ChangeFileExt(programName, QStringLiteral(".ini"));
    programInfo.DataFolder = userStorage ? userStorage->dataFolder : programInfo.ProgramFolder;
    programInfo.SQLTabsFolder = programInfo.DataFolder + QStringLiteral("SQLtabs");
    programInfo.BackupFolder = programInfo.DataFolder + QStringLiteral("Backup");
    settings.DatabaseFile = ChangeFileExt(programName, QStringLiteral(".db3"));
}
