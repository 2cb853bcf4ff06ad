#pragma once

#include <QFont>
#include <QPen>
#include <QPointer>
#include <QTableView>

#include <functional>

class TDataSource;
class TDataSet;
class TField;
class DataSetModel;
class QPainter;

// The data-aware grid: a virtual QTableView over the data source's dataset
// (fixed row heights, no widget per cell). One column per field; the current
// row is the dataset's cursor. After drawing a data cell itself (background,
// the field's display text at 3 px right and 2 px below the cell's top left)
// it calls OnDrawDataCell, then OnDrawColumnCell, with the cell's rectangle on
// the same painter; while a row is drawn its fields read that row's values.
class TDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    TDataSource *DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource *dataSource);

    // Hands the text of an open cell editor to its field, as leaving the cell
    // does, and closes the editor. A value the field refuses is thrown, and the
    // editor stays open with the typed text.
    void CommitEditor();

    TField *SelectedField() const;      // the field of the current column; nullptr when none
    int SelectedIndex() const;          // current column, -1 when none

    int ColumnCount() const;
    int ColumnWidth(int column) const;  // pixels
    void SetColumnWidth(int column, int pixels);
    QString ColumnFieldName(int column) const;

    QFont TitleFont() const;
    void SetTitleFont(const QFont &font);
    void SetColumnMoving(bool allowed);

    // The painter's pen and brush carry over from cell to cell as on the
    // original canvas; a hook may change them.
    std::function<void(QPainter &, const QRect &, TField *)> OnDrawDataCell;
    std::function<void(QPainter &, const QRect &, int column, TField *)> OnDrawColumnCell;
    std::function<void()> OnColEnter;
    std::function<void()> OnDblClick;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class DBGridDelegate;
    void Rebind();
    void ApplyDefaultWidths();
    void FollowCursor();
    void PaintCell(QPainter &painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index);
    TDataSet *DataSet() const;
    int AverageCharWidth() const;

    TDataSource *m_dataSource = nullptr;
    DataSetModel *m_model = nullptr;
    QPointer<TDataSet> m_boundDataSet;
    QPen m_canvasPen;          // carries over from cell to cell, as on a canvas
    bool m_following = false;  // the view is being moved to the dataset's cursor
    bool m_applyingWidths = false;
    int m_lastColumn = -1;
};
