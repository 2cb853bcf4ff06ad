#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// The rows of a dataset in compact form: each row is one packed record (a tag
// byte per cell, then 8 bytes for a number or a length and the bytes for a
// text or a blob) inside large shared chunks, and the row list holds one
// pointer per row. No object per cell: a million rows cost one allocation per
// megabyte of data plus 8 bytes a row.
//
// Values keep the engine's storage class: NULL, 64-bit integer, double, text
// (UTF-8 as the engine gave it) or blob (exact bytes). As QVariant: invalid
// for NULL, qlonglong, double, QString, QByteArray.
// Blocks of 2 MiB and more come as transparent huge pages where the system
// offers them: touching fresh memory page by page costs more than reading rows.
void *AllocateBlock(size_t bytes);
void FreeBlock(void *block);

template <typename T> struct BlockAllocator
{
    using value_type = T;
    BlockAllocator() = default;
    template <typename U> BlockAllocator(const BlockAllocator<U> &) {}
    T *allocate(size_t n) { return static_cast<T *>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T *p, size_t) { FreeBlock(p); }
    template <typename U> bool operator==(const BlockAllocator<U> &) const { return true; }
};

class RowStore
{
public:
    enum class Kind : std::uint8_t { Null, Integer, Float, Text, Blob };

    // A cell read in place; `data` points into the store and stays valid until
    // the row is replaced or the store cleared.
    struct Cell
    {
        Kind kind = Kind::Null;
        qint64 integer = 0;
        double real = 0;
        const char *data = nullptr;
        int size = 0;
        // A big blob is held as its own shared array (see HoldFrom): a value
        // made of it shares it instead of copying it.
        const QByteArray *held = nullptr;
    };

    // Blobs from this size on are held apart, each in an implicitly shared
    // array: the picture panel, the BLOB editor and an export then take the
    // value without a copy (a copy of 200 MB froze the window for most of a
    // second), and a reader on another thread keeps it alive by itself.
    static constexpr int HoldFrom = 1 << 20;

    RowStore();
    ~RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    void Reset(int columns); // no rows, `columns` cells each
    void Swap(RowStore &other) noexcept;
    int ColumnCount() const { return m_columns; }
    int Count() const { return int(m_rows.size()); }

    Cell At(int row, int column) const;
    // Copies: a text decoded, a blob's bytes duplicated (a held blob shared).
    QVariant Value(int row, int column) const;
    std::vector<QVariant> Row(int row) const;
    // The bytes of texts and blobs that Value and Row have copied out so far:
    // what reading cells in place (At, Cells) saves, e.g. a view that paints.
    qint64 BytesCopiedOut() const { return m_bytesCopiedOut; }
    // Every cell of a row in place, as the engine gave it: a text that is not
    // UTF-8 keeps its bytes here, where a QVariant holds its decoded text.
    std::vector<Cell> Cells(int row) const;

    // Rows from values (QVariant as above; bool and other numbers as integers).
    void Insert(int row, const std::vector<QVariant> &values);
    void Append(const std::vector<QVariant> &values) { Insert(Count(), values); }
    void Replace(int row, const std::vector<QVariant> &values);
    // The cells' bytes are copied into the store once; `cells` may point into
    // the store itself (the old record stays where it is). A big text or blob
    // that the row already holds, the same bytes, is not copied again: the new
    // record points at the old one's.
    void Replace(int row, const std::vector<Cell> &cells);
    void Remove(int row);

    // The fetch path: cells written straight into a record, no QVariant.
    void BeginRow();
    void AddNull();
    void AddInteger(qint64 value);
    void AddFloat(double value);
    void AddText(const char *data, int size);
    void AddBlob(const char *data, int size);
    void EndRow(); // appends the row built since BeginRow

    // The fastest path: the caller sizes the record (CellBytes per cell), writes
    // the cells into the reserved space and appends it.
    static size_t CellBytes(Kind kind, int size = 0)
    {
        if (kind == Kind::Blob && size >= HoldFrom)
            return HeldCellBytes;
        return kind == Kind::Null ? 1 : (kind == Kind::Text || kind == Kind::Blob ? 5 + size : 9);
    }
    char *Reserve(size_t bytes);
    void AppendRecord(const char *record) { m_rows.push_back(record); }
    static char *WriteNull(char *at);
    static char *WriteInteger(char *at, qint64 value);
    static char *WriteFloat(char *at, double value);
    static char *WriteText(char *at, const char *data, int size);
    // Copies the bytes into the record, or from HoldFrom on into an array of
    // their own that the record names.
    char *WriteBlob(char *at, const char *data, int size);

    qint64 MemoryBytes() const; // chunks and row list as allocated

    static QVariant ToVariant(const Cell &cell);
    // The cell that `value` is stored as (QVariant kinds as above). A text's or
    // a blob's bytes are held by `bytes`, which must outlive the cell; a blob
    // shares the value's bytes, so nothing is copied.
    static Cell CellOf(const QVariant &value, QByteArray &bytes);

private:
    static constexpr size_t HeldCellBytes = 1 + sizeof(const QByteArray *);
    static char *WriteBytes(char *at, Kind kind, const char *data, int size);
    static char *WriteHeldCell(char *at, const QByteArray *held);
    char *WriteHeld(char *at, QByteArray bytes); // takes `bytes` in, shared
    const char *Store(const char *record, size_t size);
    // A record of the cells (or values), sized first and written once; the
    // cells marked `shared` point at the bytes of the same cells in `old`.
    const char *Record(const std::vector<Cell> &cells, const std::vector<bool> &shared = {},
                       const std::vector<Cell> &old = {});
    const char *Record(const std::vector<QVariant> &values);

    struct BlockFree
    {
        void operator()(char *block) const { FreeBlock(block); }
    };
    struct Chunk
    {
        std::unique_ptr<char[], BlockFree> bytes;
        size_t size = 0;
        size_t used = 0;
    };

    int m_columns = 0;
    std::vector<const char *, BlockAllocator<const char *>> m_rows;
    std::vector<Chunk> m_chunks;
    // The held blobs; a deque keeps each where it is as more come.
    std::deque<QByteArray> m_held;
    std::string m_scratch;
    mutable qint64 m_bytesCopiedOut = 0;
};
