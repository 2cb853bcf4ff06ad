// The client-dataset export and the text import/export items.
#include "forms/TfrmCorvanemain.h"

#include "dataview/ExportRules.h"
#include "platform/clientdataset/DataPacket.h"
#include "platform/db/LiteQuery.h"

#include <QAction>
#include <QDateTime>

void TfrmCorvanemain::mnuExportCDSClick()
{
    TDataSet *dataSet = GridDataSet();
    // A closed dataset reports no records.
    if (!dataSet || dataSet->RecordCount() == 0) {
        MessageDlgTimed(QStringLiteral("Empty DataGrid. No records to export."),
                        TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    std::optional<QString> tableViewName;
    if (dataSet == LiteTable1)
        tableViewName = LiteTable1->TableName();
    dlgCdsExport.fileName = DefaultExportFileName(tableViewName, QDateTime::currentDateTime(),
                                                  LocaleTimeSeparator());
    const QString path = Dialogs().SaveFileName(dlgCdsExport);
    if (path.isEmpty())
        return;
    // Written straight from the grid's rows; a failure reaches the standard
    // error box and leaves any earlier file of that name as it was.
    SaveDataPacketToFile(*dataSet, path,
                         IsXmlExportName(path) ? TDataPacketFormat::dfXMLUTF8
                                               : TDataPacketFormat::dfBinary);
}

void TfrmCorvanemain::mnuImportCSVtextClick()
{
    Dialogs().ShowMessage(QStringLiteral("Will be added ..."));
}

void TfrmCorvanemain::BindExportHandlers()
{
    dlgCdsExport.filter = QStringLiteral(
        "ClientDataSet MyBase (*.cds)|*.cds|ClientDataSet MyBase (*.xml)|*.xml");
    dlgCdsExport.defaultExt = QStringLiteral("cds");
    dlgCdsExport.overwritePrompt = true;
    OnTriggered(mnuExportCDS, &TfrmCorvanemain::mnuExportCDSClick);
    OnTriggered(mnuImportCSVtext, &TfrmCorvanemain::mnuImportCSVtextClick);
}
