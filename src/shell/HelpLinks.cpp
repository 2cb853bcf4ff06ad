// Help menu: the two documentation pages and the map-rules note.
#include "shell/HelpLinks.h"

#include "forms/TfrmCorvanemain.h"
#include "platform/core/Exception.h"

#include <QDesktopServices>

namespace {

std::function<void(const QUrl &)> &Opener()
{
    // A function-local static, so it exists before its first use. It stays empty until a test sets
    // it, and every call of OpenDocument shares it.
    static std::function<void(const QUrl &)> opener;
    return opener;
}

} // namespace

QUrl SQLiteDocumentationUrl(const QString &page)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(SQLiteDocumentationHost);
    url.setPath(u'/' + page);
    return url;
}

void OpenDocument(const QUrl &url)
{
    // An empty std::function tests false, so an opener cleared with nullptr falls back to the
    // desktop handler.
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void SetUrlOpener(std::function<void(const QUrl &)> opener)
{
    Opener() = std::move(opener);
}

QString MapRulesNote()
{
    // Written by hand: it describes the rules, it is not built from them.
    return QStringList{
        QStringLiteral("Hard coded MapRules:"),
        QStringLiteral("  'sqlite_version' => String(10)"),
        QStringLiteral("  'tbl_name' => String(45)"),
        QStringLiteral("  'sql' => Memo"),
        QStringLiteral("  'Tables' => String(45)"),
        QStringLiteral("  'VIEWs' => String(45)"),
        QStringLiteral("  'INDEXes' => String(45)"),
    }.join(LineBreak);
}

void TfrmCorvanemain::mnuSQLiteSQLClick()
{
    // Both documentation items go through OpenDocument, so an opener installed by a test receives
    // the address in place of the desktop.
    OpenDocument(SQLiteDocumentationUrl(QStringLiteral("lang.html")));
}

void TfrmCorvanemain::mnuDataTypesClick()
{
    OpenDocument(SQLiteDocumentationUrl(QStringLiteral("datatype3.html")));
}

void TfrmCorvanemain::mnuMapRulesClick()
{
    Dialogs().MessageDlg(MapRulesNote(), TMsgDlgType::mtInformation, mbOK);
}
