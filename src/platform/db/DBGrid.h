#pragma once

#include "platform/db/DataSet.h"

#include <QFont>
#include <QPen>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <functional>

class QFontMetrics;

class TDataSource;
class TDataSet;
class TField;
class DataSetModel;
class QPainter;

// The data-aware grid: a virtual QTableView over the data source's dataset
// (fixed row heights, no widget per cell). One column per field; the current
// row is the dataset's cursor. After drawing a data cell itself (background,
// the field's display text 2 px below the cell's top and 3 px in from its left,
// or from its right for a number) it calls OnDrawDataCell, then
// OnDrawColumnCell, with the cell's rectangle on the same painter; while a row
// is drawn its fields read that row's values. A column's default width shows
// the field's display width in digits "0" of the grid's font.
//
// The open cell editor belongs to the record: its first change puts the
// dataset into edit mode (with the data source's AutoEdit), the dataset takes
// its text before it posts, leaves or reads the record again (UpdateData), and
// a cancel, a delete or Esc drops it.
class TDBGrid : public QTableView, public TDataLink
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
    void UpdateData() override;

    TField *SelectedField() const;      // the field of the current column; nullptr when none
    int SelectedIndex() const;          // current column, -1 when none

    int ColumnCount() const;
    int ColumnWidth(int column) const;  // pixels
    void SetColumnWidth(int column, int pixels);
    QString ColumnFieldName(int column) const;

    // Where a data cell's text goes: 3 pixels in from the side it is aligned to,
    // 1 from the other, 2 below the top.
    static constexpr int CellTextMargin = 3;
    static constexpr int CellTextMarginOpposite = 1;
    static QRect CellTextRect(const QRect &cell, Qt::Alignment alignment);
    // The text as drawn in `width` pixels: whole when it fits, else cut at its
    // end with an ellipsis. Clipping a right-aligned number at its left would
    // hide its sign and leading digits and show another value.
    static QString FittedCellText(const QFontMetrics &metrics, const QString &text, int width);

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
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class DBGridDelegate;
    void EditorEdited();
    void DropEditorOutsideEdit();
    QWidget *OpenEditor() const;
    void Rebind();
    void ApplyDefaultWidths();
    void FollowCursor();
    void PaintCell(QPainter &painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index);
    TDataSet *DataSet() const;
    qreal DigitWidth() const;
    int CellOverhead() const;                  // text margins and the grid line
    int CharactersWidth(int characters) const; // a column's width for N digits

    TDataSource *m_dataSource = nullptr;
    DataSetModel *m_model = nullptr;
    QPointer<TDataSet> m_boundDataSet;
    QPen m_canvasPen;          // carries over from cell to cell, as on a canvas
    bool m_following = false;  // the view is being moved to the dataset's cursor
    bool m_applyingWidths = false;
    int m_lastColumn = -1;
    QPersistentModelIndex m_editedCell; // where the open cell editor is
    QWidget *m_refusedEditor = nullptr; // its text was just refused by the field
    bool m_keepingEditor = false;       // the row move failed: the editor stays open
};
