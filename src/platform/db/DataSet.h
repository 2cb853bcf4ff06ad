#pragma once

#include "platform/db/FieldType.h"
#include "platform/db/RowStore.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDataSet;

// A view of a dataset that may hold a value typed for the current record but
// not yet handed to its field: a grid's open cell editor.
class TDataLink
{
public:
    // Hands the pending value to its field; a value the field refuses is thrown.
    virtual void UpdateData() = 0;

protected:
    ~TDataLink() = default;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TAlignment { taLeftJustify, taRightJustify };

// One column of a dataset. Its value is that of the dataset's active row: the
// cursor row, the edit buffer while editing or inserting, or the row a grid is
// drawing (TDataSet::DisplayRowScope).
class TField
{
public:
    TField(TDataSet *dataSet, int index, QString name, TFieldType type, int size);

    TDataSet *DataSet() const { return m_dataSet; }
    int Index() const { return m_index; }
    const QString &FieldName() const { return m_name; }
    TFieldType DataType() const { return m_type; }
    // A string's declared length in characters (0 for other types): the width
    // its column is given, never a limit on the value, which stays whole.
    int Size() const { return m_size; }
    bool IsBlob() const;                         // blob, memo, wide memo and the other blob kinds
    int DisplayWidth() const;                    // in characters
    void SetDisplayWidth(int characters) { m_displayWidth = characters; }
    bool DisplayWidthSet() const { return m_displayWidth > 0; }
    // The pixels a grid column showing the field was given, 0 when none: kept
    // beside the characters so that a rebinding or a refresh does not round them.
    int DisplayPixelWidth() const { return m_displayPixelWidth; }
    void SetDisplayPixelWidth(int pixels) { m_displayPixelWidth = pixels; }
    TAlignment Alignment() const;                // numbers right, everything else left
    bool ReadOnly() const { return m_readOnly; }  // e.g. an expression column of a query
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // At most this many characters of a text show in the field's cell (0: the
    // whole text), where a rule asks for it; the value itself stays whole.
    int ShownCharacters() const { return m_shownCharacters; }
    void SetShownCharacters(int characters) { m_shownCharacters = characters; }

    // The value where it is held, without a copy: a view into the rows or the
    // edit buffer, valid until either changes. Null-ness, kind and size come
    // from here: a grid asks them of every cell it paints, and a copy of a
    // blob of megabytes per paint would freeze the window.
    RowStore::Cell ValueCell() const;
    bool IsNull() const;
    QVariant Value() const;                      // null QVariant for NULL; a copy
    QString AsString() const;                    // blob bytes read as Latin-1
    QString DisplayText() const;                 // the grid's text: "(MEMO)", "(blob)", ...
    qint64 AsLargeInt() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;                  // exact bytes of a blob; UTF-8 of a text
    qint64 BlobSize() const;                     // bytes of the value; 0 for NULL

    // Writes need edit or insert state (else EDatabaseError), and a field that is
    // not read-only.
    void SetValue(const QVariant &value);
    void SetAsString(const QString &value);
    void SetAsLargeInt(qint64 value);
    void SetAsInteger(int value) { SetAsLargeInt(value); }
    void SetAsBoolean(bool value);
    void SetAsFloat(double value);
    void SetAsBytes(const QByteArray &bytes);
    void Clear();                                // NULL

private:
    TDataSet *m_dataSet;
    int m_index;
    QString m_name;
    TFieldType m_type;
    int m_size;
    int m_displayWidth = 0;   // 0: the type's natural width
    int m_displayPixelWidth = 0;
    int m_shownCharacters = 0;
    bool m_readOnly = false;
};

// The dataset model of the original platform, over rows held in memory.
//
// Errors are EDatabaseError with the platform's texts, e.g. "Cannot perform
// this operation on a closed dataset"; Abort() in an event cancels silently.
class TDataSet : public QObject
{
    Q_OBJECT

public:
    using Event = std::function<void(TDataSet *)>;

    explicit TDataSet(QObject *parent = nullptr);
    ~TDataSet() override;

    void Open();
    void Close();
    bool Active() const { return m_state != TDataSetState::dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return m_state; }

    int FieldCount() const { return int(m_fields.size()); }
    TField *Field(int index) const { return m_fields.at(size_t(index)).get(); }
    TField *FindField(const QString &name) const;   // case-insensitive; nullptr when none
    TField *FieldByName(const QString &name) const; // throws "Field 'x' not found"

    // Cursor. RecNo counts from 1 (0 when empty); RecordCount is the rows held.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // The bytes of held texts and blobs copied out so far, where a whole value
    // was asked for: what showing the cells must not cost.
    qint64 BytesCopiedOut() const;
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);

    // Editing. A pending edit is posted before the cursor moves.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    virtual bool CanModify() const;
    bool Modified() const { return m_modified; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // A value still typed into a view reaches the record first; then
    // BeforeRefresh runs (it may Abort), then the open check, then a pending
    // edit is posted (or dropped when unchanged), then the rows are read
    // again. A read that fails or is interrupted changes nothing: the rows,
    // the fields and the cursor stay as they were.
    void Refresh();

    // The views bound to the dataset. Before the dataset posts, leaves or
    // reads again the record being edited, it asks each of them for a value
    // still typed into it (UpdateRecord): every command gets that from here.
    void AddDataLink(TDataLink *link);
    void RemoveDataLink(TDataLink *link);
    void UpdateRecord();
    // Posts a pending edit that changed something, drops one that did not.
    void CheckBrowseMode();

    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeRefresh, AfterRefresh, AfterScroll;
    // Unbinds every event above, for an owner that is going away before the
    // dataset: what the dataset does from then on runs none of its handlers.
    void ClearEvents();

    // While alive, the fields read row `row` (0-based) instead of the cursor row;
    // a grid draws and reads cells through it without moving the cursor.
    class DisplayRowScope
    {
    public:
        DisplayRowScope(const TDataSet *dataSet, int row);
        ~DisplayRowScope();
        DisplayRowScope(const DisplayRowScope &) = delete;
        DisplayRowScope &operator=(const DisplayRowScope &) = delete;

    private:
        const TDataSet *m_dataSet;
        int m_previous;
    };

signals:
    // For data sources and grids.
    void activeChanged(bool active);
    void layoutChanged();          // rows replaced, inserted or deleted; fields may differ
    void rowChanged(int row);      // one row's values changed (post, cancel)
    void cursorMoved();
    void stateChanged();

protected:
    // What a concrete dataset provides.
    virtual void InternalOpen() = 0;     // define fields (AddField) and fill rows
    // Reads the rows again into a store of its own and puts them in place
    // (SwapRows) only once the read is whole; a failure throws before that.
    virtual void InternalRefresh() = 0;
    virtual void InternalClose() {}
    // Write the edit buffer of row `row` (inserting when `inserted`) to the
    // database and put the row as it now stands into the rows held (e.g. read
    // back, with a new rowid). A failure throws and leaves the rows as they were.
    virtual void InternalPost(int row, bool inserted) = 0;
    virtual void InternalDelete(int row) = 0;

    void ClearFields();
    TField *AddField(const QString &name, TFieldType type, int size = 0);
    RowStore &Rows();
    const RowStore &Rows() const;
    // Puts `rows` in place of the rows held, which go into `rows`: no copy.
    void SwapRows(RowStore &rows);

    // For InternalPost: the values the edit set, one slot per store column
    // (the fields first; a store may hold hidden columns after them, e.g. a
    // key). Only the fields that FieldChanged names hold one: the others are
    // as the row holds them, and an edit never copies them.
    std::vector<QVariant> &EditBuffer() { return m_editBuffer; }
    bool FieldChanged(int field) const;
    // The row being written, in place: the values the edit set, the others
    // where the row holds them.
    std::vector<RowStore::Cell> EditedCells(int row) const;
    // The rows were replaced outside Open/Refresh (e.g. by a subclass).
    void RowsReplaced();

private:
    friend class TField;
    friend class DisplayRowScope;
    int ActiveRow() const;
    bool EditsRow(int row) const; // the edit buffer holds values for `row`
    QVariant ActiveValue(int field) const;
    RowStore::Cell ActiveCell(int field) const;
    void SetActiveValue(int field, const QVariant &value);
    void BeginEditBuffer();      // nothing set yet
    void DropEditBuffer();       // back to browse, the edit buffer emptied
    void RemoveCursorRow();      // the cursor row leaves the rows held
    void CheckActive() const;
    void CheckCanModify() const;
    void BeginInsertAt(int row);
    void SetState(TDataSetState state);
    // A move by First, Last, Next, Prior or MoveBy leaves the record also
    // where the row stays the same; a move to a record number only to
    // another row.
    enum class Leave { OtherRow, Always };
    void MoveTo(int row, Leave leave = Leave::Always);
    void Fire(const Event &event);

    std::vector<std::unique_ptr<TField>> m_fields;
    std::unique_ptr<RowStore> m_rows;
    TDataSetState m_state = TDataSetState::dsInactive;
    int m_cursor = -1;
    mutable int m_displayRow = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_readOnly = false;
    bool m_modified = false;
    std::vector<QVariant> m_editBuffer;
    std::vector<RowStore::Cell> m_editCells; // the values set, as cells
    std::vector<QByteArray> m_editBytes;     // what those cells point into
    std::vector<bool> m_changed;
    std::vector<TDataLink *> m_dataLinks;
};
