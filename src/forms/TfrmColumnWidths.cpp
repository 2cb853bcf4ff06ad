#include "forms/TfrmColumnWidths.h"

#include "platform/db/DBGrid.h"
#include "platform/db/DBNavigator.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Fitting.h"
#include "platform/ui/HandlerGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The Column column shows the names only: it paints as the grid paints and
// opens no editor.
class ReadOnlyColumnDelegate : public QStyledItemDelegate
{
public:
    ReadOnlyColumnDelegate(QAbstractItemDelegate *painter, QObject *parent)
        : QStyledItemDelegate(parent), m_painter(painter)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_painter->paint(painter, option, index);
    }

    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        return nullptr;
    }

private:
    QAbstractItemDelegate *m_painter;
};

template <typename T> T *Named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace

TfrmColumnWidths::TfrmColumnWidths(TDataSet *columnWidths, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmColumnWidths"));
    CreateComponents(columnWidths);
    Guarded([this] { FormCreate(); });
}

TfrmColumnWidths::~TfrmColumnWidths()
{
    qApp->removeEventFilter(this);
}

void TfrmColumnWidths::CreateComponents(TDataSet *columnWidths)
{
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Client area 274 by 354; its frame makes the outer width 290 and the
    // outer height at least 200.
    resize(274, 354);
    setFixedWidth(274);
    setMinimumHeight(161);

    dsColumnResize = Named(new TDataSource(this), "dsColumnResize");
    dsColumnResize->SetDataSet(columnWidths);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = Named(new QWidget(this), "Panel1");
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    DBNavigator1 = Named(new TDBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->SetVisibleButtons(nbFirst | nbPrior | nbNext | nbLast);
    DBNavigator1->SetDataSource(dsColumnResize);
    // 21 pixels high as designed, or as high as the navigator's buttons need.
    Panel1->setFixedHeight(std::max(21, DBNavigator1->sizeHint().height()));
    top->addWidget(DBNavigator1);
    top->addStretch();
    layout->addWidget(Panel1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    DBGrid1 = Named(new TDBGrid(this), "DBGrid1");
    DBGrid1->setFixedWidth(185);
    DBGrid1->SetDataSource(dsColumnResize);
    DBGrid1->setItemDelegateForColumn(
        0, new ReadOnlyColumnDelegate(DBGrid1->itemDelegate(), DBGrid1));
    body->addWidget(DBGrid1);

    Panel2 = Named(new QWidget(this), "Panel2");
    auto *buttons = new QVBoxLayout(Panel2);
    btnJuster = Named(new QPushButton(QStringLiteral("Set"), Panel2), "btnJuster");
    btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), Panel2), "btnCancel");
    // Enter belongs to the grid: no button closes the window by it.
    for (QPushButton *button : {btnJuster, btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    body->addWidget(Panel2);
    layout->addLayout(body);

    connect(btnJuster, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnCancelClick(); }); });
}

void TfrmColumnWidths::FormCreate()
{
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" :: Column Widths"));
    DBGrid1->SetColumnMoving(false);
}

void TfrmColumnWidths::FormShow()
{
    // The designed widths, set once the table's columns first exist; later the
    // grid keeps what the user makes of them.
    if (!m_columnsSized && DBGrid1->ColumnCount() >= 2) {
        DBGrid1->SetColumnWidth(0, 105);
        DBGrid1->SetColumnWidth(1, 44);
        m_columnsSized = true;
    }
}

void TfrmColumnWidths::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape)
        SetModalResult(mrCancel);
}

void TfrmColumnWidths::DBGrid1KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The list keeps one record per grid column.
    if ((key == Qt::Key_Delete && shift == Qt::ControlModifier) || key == Qt::Key_Insert)
        key = 0;
}

void TfrmColumnWidths::btnCancelClick() { SetModalResult(mrCancel); }

int TfrmColumnWidths::ShowModal()
{
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TfrmColumnWidths::SetModalResult(int result)
{
    if (isVisible())
        done(result == mrOk ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmColumnWidths::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The designed width is a minimum: the title bar shows the whole caption.
    if (event->type() == QEvent::WindowTitleChange)
        setFixedWidth(std::max(274, TitleBarWidth(windowTitle())));
}

void TfrmColumnWidths::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Key preview while shown: the window sees each key before its controls.
    qApp->installEventFilter(this);
    Guarded([this] { FormShow(); });
}

void TfrmColumnWidths::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool TfrmColumnWidths::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = keyEvent->key();
    // The window sees a key at its first receiver only, so each press once: Qt
    // hands a key a control ignores on to its parents, the grid among them.
    QWidget *first = focusWidget() ? focusWidget() : this;
    if (watched == first)
        Guarded([&] { FormKeyDown(key, keyEvent->modifiers()); });
    if (watched == DBGrid1 && key != 0)
        Guarded([&] { DBGrid1KeyDown(key, keyEvent->modifiers()); });
    if (key == 0)
        return true;
    return QDialog::eventFilter(watched, event);
}
