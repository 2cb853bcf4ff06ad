#include "platform/ui/Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace {

// fonts-wine keeps its files beside Wine, outside fontconfig's folders. Its
// bold Tahoma draws regular strokes, so bold is left to Qt's emboldening of
// the regular face.
const char *const WineFontFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
};

} // namespace

const QList<FontSubstitute> &WindowsFontSubstitutes()
{
    // Tahoma is found by its own name once fonts-wine's files are registered;
    // its substitute serves only where that package is missing.
    static const QList<FontSubstitute> rows{
        {QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Calibri"), {QStringLiteral("Carlito")}},
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Courier New"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
        {QStringLiteral("Lucida Console"),
         {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}},
        {QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans")}},
    };
    return rows;
}

void InstallFontSubstitutes()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const char *path : WineFontFiles)
        if (QFile::exists(QString::fromLatin1(path)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    for (const FontSubstitute &row : WindowsFontSubstitutes()) {
        QFont::removeSubstitutions(row.family);
        QFont::insertSubstitutions(row.family, row.substitutes);
    }
}

QFont MonospacedFont(const QString &family, int pointSize)
{
    QFont font(family, pointSize);
    // Consulted only when neither the family nor a substitute is installed.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}
