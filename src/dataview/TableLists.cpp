// The tables and fields lists.
#include "forms/TfrmCorvanemain.h"

#include "dataview/CtrlKey.h"
#include "dataview/ListedName.h"
#include "dataview/NameQuoting.h"
#include "platform/core/Exception.h"
#include "platform/db/LiteConnection.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The selected entry's row, -1 when none is selected.
int SelectedRow(const QListWidget &list)
{
    const QListWidgetItem *item = list.currentItem();
    return item && item->isSelected() ? list.row(item) : -1;
}

QString SelectedName(const QListWidget &list)
{
    const int row = SelectedRow(list);
    return row < 0 ? QString() : list.item(row)->text();
}

// Selects the first entry, or none in an empty list, without it counting as
// the user's click.
void SelectFirstEntry(QListWidget &list)
{
    const QSignalBlocker blocker(&list);
    list.setCurrentRow(list.count() > 0 ? 0 : -1);
}

// In a single-selection view a Ctrl+click on the selected entry deselects
// it, so a Ctrl+double-click would find nothing selected. The lists are list
// boxes where Ctrl plays no part in selecting: the mouse events reach them
// without it. IsCtrlKeyDown still sees it: the application reads the
// modifiers before any filter.
class CtrlFreeSelection : public QObject
{
public:
    explicit CtrlFreeSelection(QListWidget &list) : QObject(&list)
    {
        list.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            mouse->setModifiers(mouse->modifiers() & ~Qt::ControlModifier);
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs `onPress` on every mouse press on the list, before the list acts on it.
class PressWatch : public QObject
{
public:
    PressWatch(QListWidget &list, std::function<void()> onPress)
        : QObject(&list), m_onPress(std::move(onPress))
    {
        list.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_onPress();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onPress;
};

} // namespace

// The tables list's selection signal stands for the user's click; the
// program's own refills and selections must not run lbTablesClick.

void TfrmCorvanemain::RefreshTablesList()
{
    if (!LiteConnection1->Connected())
        return;
    const QSignalBlocker blocker(lbTables);
    lbTables->clear();
    lbFields->clear();
    QStringList names;
    LiteConnection1->GetTableNames(names, true, true);
    for (const QString &name : std::as_const(names)) {
        if (!IsSkippedTableName(name))
            lbTables->addItem(ListedName(name));
    }
}

void TfrmCorvanemain::RefreshFieldsList()
{
    lbFields->clear();
    if (SelectedRow(*lbTables) < 0)
        return;
    QStringList names;
    try {
        LiteConnection1->GetFieldNames(SelectedName(*lbTables), names);
    } catch (const Exception &e) {
        Dialogs().MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
        m_fieldsFailureShownSincePress = true;
        return;
    }
    for (const QString &name : std::as_const(names))
        lbFields->addItem(ListedName(name));
}

void TfrmCorvanemain::btnTblListUpdateClick()
{
    RefreshTablesList();
    SelectFirstEntry(*lbTables);
    RefreshFieldsList();
}

void TfrmCorvanemain::chkTableSourceClick()
{
    if (!chkTableSource->isChecked()) {
        pnlTableSource->hide();
        MainSettings.TablesListView = false;
        btnTblListUpdate->hide();
        return;
    }
    pnlTableSource->show();
    RefreshTablesList();
    SelectFirstEntry(*lbTables);
    lbTables->setFocus();
    RefreshFieldsList();
    MainSettings.TablesListView = true;
    btnTblListUpdate->show();
    if (!chkTablesListLeft->isChecked()) {
        chkTablesListLeft->setChecked(true);
        chkTablesListLeftClick();  // the box is checked now: nothing happens
    }
    pnlTablesList->hide();
}

void TfrmCorvanemain::chkTablesListLeftClick()
{
    if (chkTablesListLeft->isChecked())
        return;
    pnlTableSource->hide();
    pnlTablesList->show();
    if (chkTableSource->isChecked()) {
        chkTableSource->setChecked(false);
        chkTableSourceClick();
    }
}

void TfrmCorvanemain::lbTablesClick()
{
    RefreshFieldsList();
    btnTableDelete->setEnabled(false);
    lblTableDelete->setEnabled(false);
}

void TfrmCorvanemain::lbTablesDblClick()
{
    if (SelectedRow(*lbTables) < 0)
        return;
    // The first press of this double-click selected an entry whose columns
    // could not be read (a table another program dropped) and said so. On
    // screen that box catches the second click; when the double-click still
    // arrives, the same failure is not reported a second time.
    if (m_fieldsFailureShownSincePress)
        return;
    const QString name = QuoteNameForSQL(SelectedName(*lbTables), TNameKind::nkTable);
    if (IsCtrlKeyDown())
        InsertSQLText(name + u' ');
    else
        OpenTableInGrid(name);
    ClearPicture();
}

void TfrmCorvanemain::lbFieldsDblClick()
{
    if (SelectedRow(*lbFields) < 0)
        return;
    InsertSQLText(QuoteNameForSQL(SelectedName(*lbFields), TNameKind::nkColumn) + u' ');
}

void TfrmCorvanemain::BindTableListsHandlers()
{
    new CtrlFreeSelection(*lbTables);
    new PressWatch(*lbTables, [this] { m_fieldsFailureShownSincePress = false; });
    new CtrlFreeSelection(*lbFields);
    OnClick(btnTblListUpdate, &TfrmCorvanemain::btnTblListUpdateClick);
    OnClick(chkTableSource, &TfrmCorvanemain::chkTableSourceClick);
    OnClick(chkTablesListLeft, &TfrmCorvanemain::chkTablesListLeftClick);
    connect(lbTables, &QListWidget::itemSelectionChanged, this,
            [this] { Run([this] { lbTablesClick(); }); });
    connect(lbTables, &QAbstractItemView::doubleClicked, this,
            [this] { Run([this] { lbTablesDblClick(); }); });
    connect(lbFields, &QAbstractItemView::doubleClicked, this,
            [this] { Run([this] { lbFieldsDblClick(); }); });
}
