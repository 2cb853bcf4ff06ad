#pragma once

#include <QFlags>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class TDataSource;
class TDataSet;
class QToolButton;

enum TNavigateBtn {
    nbFirst = 0x1, nbPrior = 0x2, nbNext = 0x4, nbLast = 0x8, nbInsert = 0x10,
    nbDelete = 0x20, nbEdit = 0x40, nbPost = 0x80, nbCancel = 0x100, nbRefresh = 0x200,
};
Q_DECLARE_FLAGS(TButtonSet, TNavigateBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TButtonSet)

// The navigator: one button per action on the data source's dataset, each an
// object named after its action ("nbFirst" ... "nbRefresh"); buttons enable
// with the dataset's state. Every click runs inside the handler guard.
class TDBNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit TDBNavigator(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource *dataSource);

    TButtonSet VisibleButtons() const { return m_visible; }
    void SetVisibleButtons(TButtonSet buttons);

    void BtnClick(TNavigateBtn button);   // as a click on that button

    // Room for the shown buttons side by side, each as wide as the widest needs.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateButtons();
    void LayoutButtons();
    void Rebind();
    QToolButton *Button(TNavigateBtn button) const;

    TDataSource *m_dataSource = nullptr;
    QPointer<TDataSet> m_boundDataSet;
    TButtonSet m_visible;
    QList<QPair<TNavigateBtn, QToolButton *>> m_buttons;
};
