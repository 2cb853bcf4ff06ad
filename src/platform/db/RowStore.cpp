/*
 * Stores result rows as packed records inside larger chunks of memory. Each record is a run of
 * cells, one tag byte followed by the value, and the row list holds a pointer to each record. A
 * fetch fills one row through BeginRow, the Add calls and EndRow, which builds the record in a
 * scratch string and then copies it into a chunk. An edit writes a new record and leaves the old
 * one in its chunk until Reset, so cells of a new record may point into an old record. Big blobs
 * live as QByteArrays in m_held and are reached through a pointer.
 */
#include "platform/db/RowStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

// 2 MiB: blocks at least this large are aligned to it for huge pages.
constexpr size_t HugePage = size_t(2) << 20;
// Chunk sizes double from 64 KiB up to 4 MiB: 64K, 128K, 256K, and so on, ending at 4M.
constexpr size_t FirstChunk = size_t(64) << 10;
constexpr size_t LargestChunk = size_t(4) << 20;

// A text or blob held elsewhere in the store: the tag carries this bit, and the
// cell is its length and a pointer to its bytes. A record that replaces a row
// points so at a big value that the row holds unchanged, instead of copying it.
constexpr std::uint8_t Apart = 0x80;
// Tag, 4-byte length, pointer: 13 bytes when pointers are 8 bytes.
constexpr size_t ApartCellBytes = 1 + 4 + sizeof(const char *);
// From this size on a value that stays is pointed at rather than copied: a
// copy of it would cost more than the comparison that finds it unchanged.
constexpr int ShareFrom = 64 << 10;
// A blob held apart (RowStore::HoldFrom): the tag carries this bit, and the
// cell is a pointer to the array that holds it.
constexpr std::uint8_t Held = 0x40;

void PutTag(std::string &out, RowStore::Kind kind)
{
    out.push_back(char(kind));
}

template <typename T> void PutRaw(std::string &out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

template <typename T> T GetRaw(const char *p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// Reads the cell at p and returns the position after it.
const char *ReadCell(const char *p, RowStore::Cell &cell)
{
    // The Apart and Held bits say where the bytes are, so they are masked off to leave the kind.
    const std::uint8_t tag = std::uint8_t(*p++);
    cell.kind = RowStore::Kind(tag & ~(Apart | Held));
    // Data and size come from the held array itself, and the cell carries no length of its own.
    if (tag & Held) {
        cell.held = GetRaw<const QByteArray *>(p);
        cell.data = cell.held->constData();
        cell.size = int(cell.held->size());
        return p + sizeof(const QByteArray *);
    }
    if (tag & Apart) {
        cell.size = GetRaw<std::int32_t>(p);
        cell.data = GetRaw<const char *>(p + 4);
        return p + 4 + sizeof(const char *);
    }
    // Inline cells: Null is the tag alone, Integer and Float add 8 bytes, and Text and Blob add a
    // 4-byte length and then the bytes, so a 3-byte text takes 1+4+3 = 8 bytes.
    switch (cell.kind) {
    case RowStore::Kind::Null:
        return p;
    case RowStore::Kind::Integer:
        cell.integer = GetRaw<qint64>(p);
        return p + 8;
    case RowStore::Kind::Float:
        cell.real = GetRaw<double>(p);
        return p + 8;
    case RowStore::Kind::Text:
    case RowStore::Kind::Blob:
        cell.size = GetRaw<std::int32_t>(p);
        cell.data = p + 4;
        return p + 4 + cell.size;
    }
    return p;
}

} // namespace

void *AllocateBlock(size_t bytes)
{
    void *block = nullptr;
    if (bytes >= HugePage) {
        // aligned_alloc takes a size that is a multiple of the alignment, so 3 MiB becomes 4 MiB.
        // A failed madvise is ignored.
        const size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        block = std::aligned_alloc(HugePage, rounded);
        if (block)
            madvise(block, rounded, MADV_HUGEPAGE);
    } else {
        // At least 1 byte, since malloc(0) may return null, and null would be taken as a failure.
        block = std::malloc(std::max<size_t>(bytes, 1));
    }
    if (!block)
        throw std::bad_alloc();
    return block;
}

void FreeBlock(void *block)
{
    // Both branches allocate through the C allocator, so free releases either kind of block.
    std::free(block);
}

RowStore::RowStore() = default;
RowStore::~RowStore() = default;

// Drops every record, chunk and held array at once, so every earlier Cell or record pointer
// becomes invalid. shrink_to_fit also gives back the memory of the row list.
void RowStore::Reset(int columns)
{
    m_columns = columns;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_chunks.clear();
    m_held.clear();
}

// Swapping containers keeps element addresses, so record pointers and held-array pointers stay
// valid in their new owner.
void RowStore::Swap(RowStore &other) noexcept
{
    std::swap(m_columns, other.m_columns);
    m_rows.swap(other.m_rows);
    m_chunks.swap(other.m_chunks);
    m_held.swap(other.m_held);
    m_scratch.swap(other.m_scratch);
}

RowStore::Cell RowStore::At(int row, int column) const
{
    Cell cell;
    // Outside the store, the result is a default Null cell.
    if (row < 0 || row >= Count() || column < 0 || column >= m_columns)
        return cell;
    const char *p = m_rows[size_t(row)];
    // Cells vary in length, so reading column 5 decodes 6 cells from the start of the record.
    for (int c = 0; c <= column; ++c) {
        // ReadCell sets only the fields of its own kind, so a fresh cell stops held or data from
        // leaking in from an earlier column.
        cell = Cell();
        p = ReadCell(p, cell);
    }
    return cell;
}

QVariant RowStore::ToVariant(const Cell &cell)
{
    switch (cell.kind) {
    case Kind::Null:
        return QVariant();
    case Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case Kind::Float:
        return QVariant(cell.real);
    case Kind::Text:
        return QVariant(QString::fromUtf8(cell.data, cell.size));
    case Kind::Blob:
        // A held blob returns its own array, which Qt shares rather than copying its bytes.
        return QVariant(cell.held ? *cell.held : QByteArray(cell.data, cell.size));
    }
    return QVariant();
}

QVariant RowStore::Value(int row, int column) const
{
    const Cell cell = At(row, column);
    // Only bytes that are actually copied are counted; held arrays are shared.
    if (!cell.held)
        m_bytesCopiedOut += cell.size;
    return ToVariant(cell);
}

std::vector<QVariant> RowStore::Row(int row) const
{
    std::vector<QVariant> values(static_cast<size_t>(m_columns));
    // An out-of-range row yields m_columns invalid values.
    if (row < 0 || row >= Count())
        return values;
    const char *p = m_rows[size_t(row)];
    for (int c = 0; c < m_columns; ++c) {
        Cell cell;
        p = ReadCell(p, cell);
        if (!cell.held)
            m_bytesCopiedOut += cell.size;
        values[size_t(c)] = ToVariant(cell);
    }
    return values;
}

std::vector<RowStore::Cell> RowStore::Cells(int row) const
{
    std::vector<Cell> cells(static_cast<size_t>(m_columns));
    if (row < 0 || row >= Count())
        return cells;
    const char *p = m_rows[size_t(row)];
    for (Cell &cell : cells)
        p = ReadCell(p, cell);
    return cells;
}

// The cell's data and held fields point into `bytes`, so `bytes` must outlive the cell. A bool is
// stored as the integer 0 or 1.
RowStore::Cell RowStore::CellOf(const QVariant &value, QByteArray &bytes)
{
    Cell cell;
    if (!value.isValid())
        return cell;
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        bytes = value.toByteArray();
        cell.kind = Kind::Blob;
        cell.held = &bytes;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        cell.kind = Kind::Float;
        cell.real = value.toDouble();
        return cell;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        cell.kind = Kind::Integer;
        cell.integer = value.toLongLong();
        return cell;
    default: // a text, and anything else as its text
        bytes = value.toString().toUtf8();
        cell.kind = Kind::Text;
        break;
    }
    cell.data = bytes.constData();
    cell.size = int(bytes.size());
    return cell;
}

void RowStore::Replace(int row, const std::vector<Cell> &cells)
{
    if (row < 0 || row >= Count())
        return;
    // The old record stays in its chunk until the store is reset, so a big
    // value it holds that the new row holds too stays where it is: an edit of
    // a row of a blob of megabytes neither copies the blob nor grows the store
    // by it.
    const std::vector<Cell> old = Cells(row);
    std::vector<bool> shared(size_t(m_columns), false);
    for (size_t c = 0; c < shared.size() && c < cells.size(); ++c) {
        const Cell &now = cells[c], &was = old[c];
        // A value is shared only if it is a text or blob of at least 64 KiB whose kind, size and
        // bytes equal the old cell. Equal pointers skip the memcmp.
        shared[c] =
            (now.kind == Kind::Text || now.kind == Kind::Blob) && now.size >= ShareFrom &&
            now.kind == was.kind && now.size == was.size &&
            (now.data == was.data || std::memcmp(now.data, was.data, size_t(now.size)) == 0);
    }
    // The old record stays in its chunk, which keeps valid the Apart cells that point into it.
    m_rows[size_t(row)] = Record(cells, shared, old);
}

const char *RowStore::Record(const std::vector<Cell> &cells, const std::vector<bool> &shared,
                             const std::vector<Cell> &old)
{
    auto isShared = [&shared](int c) { return size_t(c) < shared.size() && shared[size_t(c)]; };
    // First pass sizes the record and second pass writes it. Both passes must give the same bytes
    // per cell, or the writes run past the reservation.
    size_t bytes = 0;
    for (int c = 0; c < m_columns; ++c) {
        const Cell cell = size_t(c) < cells.size() ? cells[size_t(c)] : Cell();
        // A shared held cell reuses the pointer to the same array; any other shared value becomes
        // an Apart cell that points at the old bytes.
        if (isShared(c))
            bytes += old[size_t(c)].held ? HeldCellBytes : ApartCellBytes;
        else
            bytes += CellBytes(cell.kind, cell.size);
    }
    char *record = Reserve(bytes);
    char *at = record;
    for (int c = 0; c < m_columns; ++c) {
        const Cell cell = size_t(c) < cells.size() ? cells[size_t(c)] : Cell();
        if (isShared(c) && old[size_t(c)].held) {
            at = WriteHeldCell(at, old[size_t(c)].held);
            continue;
        }
        if (isShared(c)) {
            const Cell &held = old[size_t(c)];
            *at = char(std::uint8_t(held.kind) | Apart);
            const std::int32_t length = held.size;
            std::memcpy(at + 1, &length, 4);
            std::memcpy(at + 5, &held.data, sizeof(const char *));
            at += ApartCellBytes;
            continue;
        }
        switch (cell.kind) {
        case Kind::Null:
            at = WriteNull(at);
            break;
        case Kind::Integer:
            at = WriteInteger(at, cell.integer);
            break;
        case Kind::Float:
            at = WriteFloat(at, cell.real);
            break;
        case Kind::Text:
            at = WriteText(at, cell.data, cell.size);
            break;
        case Kind::Blob:
            // A value's own array is shared, not copied.
            at = cell.held && cell.size >= HoldFrom ? WriteHeld(at, *cell.held)
                                                    : WriteBlob(at, cell.data, cell.size);
            break;
        }
    }
    return record;
}

const char *RowStore::Record(const std::vector<QVariant> &values)
{
    // The values' bytes are held here until they are in the record.
    std::vector<QByteArray> bytes(static_cast<size_t>(m_columns));
    // Missing values become Null cells; the converted bytes stay alive in `bytes` until Record has
    // written them.
    std::vector<Cell> cells(static_cast<size_t>(m_columns));
    for (size_t c = 0; c < cells.size(); ++c)
        cells[c] = CellOf(c < values.size() ? values[c] : QVariant(), bytes[c]);
    return Record(cells);
}

char *RowStore::Reserve(size_t size)
{
    // Chunks grow with the rows, so a small result stays small; big records get
    // a chunk of their own so a chunk never wastes much.
    if (m_chunks.empty() || m_chunks.back().size - m_chunks.back().used < size) {
        // Example: the last chunk is 128 KiB with 10 KiB free, and a 100 KiB record arrives. Here
        // next is 256 KiB. Because 100 KiB exceeds 64 KiB, a 256 KiB chunk is placed before the
        // last one and the record goes at its start; the 10 KiB stay free for later rows.
        const size_t next =
            m_chunks.empty() ? FirstChunk : std::min(LargestChunk, m_chunks.back().size * 2);
        Chunk chunk;
        // A record larger than the chunk size gets a chunk of exactly its size.
        chunk.size = std::max(next, size);
        chunk.bytes.reset(static_cast<char *>(AllocateBlock(chunk.size)));
        if (size > next / 4 && !m_chunks.empty()) {
            // Keep filling the current chunk afterwards: put the big one before it.
            m_chunks.insert(m_chunks.end() - 1, std::move(chunk));
            Chunk &big = m_chunks[m_chunks.size() - 2];
            big.used = size;
            return big.bytes.get();
        }
        // Any space left in the previous chunk is no longer used.
        m_chunks.push_back(std::move(chunk));
    }
    Chunk &chunk = m_chunks.back();
    char *target = chunk.bytes.get() + chunk.used;
    chunk.used += size;
    return target;
}

const char *RowStore::Store(const char *record, size_t size)
{
    char *target = Reserve(size);
    std::memcpy(target, record, size);
    return target;
}

char *RowStore::WriteNull(char *at)
{
    *at = char(Kind::Null);
    return at + 1;
}

char *RowStore::WriteInteger(char *at, qint64 value)
{
    *at = char(Kind::Integer);
    std::memcpy(at + 1, &value, 8);
    return at + 9;
}

char *RowStore::WriteFloat(char *at, double value)
{
    *at = char(Kind::Float);
    std::memcpy(at + 1, &value, 8);
    return at + 9;
}

char *RowStore::WriteText(char *at, const char *data, int size)
{
    return WriteBytes(at, Kind::Text, data, size);
}

char *RowStore::WriteBlob(char *at, const char *data, int size)
{
    // A large blob is copied into a held array, and the record keeps only the pointer.
    if (size >= HoldFrom)
        return WriteHeld(at, QByteArray(data, size));
    return WriteBytes(at, Kind::Blob, data, size);
}

char *RowStore::WriteHeldCell(char *at, const QByteArray *held)
{
    *at = char(std::uint8_t(Kind::Blob) | Held);
    std::memcpy(at + 1, &held, sizeof held);
    return at + HeldCellBytes;
}

char *RowStore::WriteHeld(char *at, QByteArray bytes)
{
    m_held.push_back(std::move(bytes));
    // The cell records the array's address in m_held after the push, so that address must not
    // change while the store lives.
    return WriteHeldCell(at, &m_held.back());
}

char *RowStore::WriteBytes(char *at, Kind kind, const char *data, int size)
{
    *at = char(kind);
    const std::int32_t length = size;
    std::memcpy(at + 1, &length, 4);
    if (size > 0)
        std::memcpy(at + 5, data, size_t(size));
    return at + 5 + size;
}

void RowStore::Insert(int row, const std::vector<QVariant> &values)
{
    const char *record = Record(values);
    // Out-of-range positions clamp: Insert(99, ...) on 5 rows appends at 5, and a negative row
    // inserts at the top.
    m_rows.insert(m_rows.begin() + std::clamp(row, 0, Count()), record);
}

void RowStore::Replace(int row, const std::vector<QVariant> &values)
{
    if (row < 0 || row >= Count())
        return;
    // The old record stays in its chunk until the store is reset: edits are few.
    m_rows[size_t(row)] = Record(values);
}

void RowStore::Remove(int row)
{
    // Only the pointer goes; the record's bytes stay in their chunk until Reset.
    if (row >= 0 && row < Count())
        m_rows.erase(m_rows.begin() + row);
}

void RowStore::BeginRow()
{
    // The row's cells build up in m_scratch until EndRow, and the scratch buffer is reused from
    // row to row.
    m_scratch.clear();
}

void RowStore::AddNull()
{
    PutTag(m_scratch, Kind::Null);
}

void RowStore::AddInteger(qint64 value)
{
    PutTag(m_scratch, Kind::Integer);
    PutRaw(m_scratch, value);
}

void RowStore::AddFloat(double value)
{
    PutTag(m_scratch, Kind::Float);
    PutRaw(m_scratch, value);
}

void RowStore::AddText(const char *data, int size)
{
    PutTag(m_scratch, Kind::Text);
    PutRaw(m_scratch, std::int32_t(size));
    m_scratch.append(data ? data : "", size_t(size));
}

void RowStore::AddBlob(const char *data, int size)
{
    // Above HoldFrom, the cell is the tag with the Held bit plus the array pointer, with no
    // length.
    if (size >= HoldFrom) {
        m_held.emplace_back(data, size);
        m_scratch.push_back(char(std::uint8_t(Kind::Blob) | Held));
        PutRaw(m_scratch, static_cast<const QByteArray *>(&m_held.back()));
        return;
    }
    PutTag(m_scratch, Kind::Blob);
    PutRaw(m_scratch, std::int32_t(size));
    if (size > 0)
        m_scratch.append(data, size_t(size));
}

void RowStore::EndRow()
{
    // Copies the finished record into a chunk and appends its pointer.
    m_rows.push_back(Store(m_scratch.data(), m_scratch.size()));
}

qint64 RowStore::MemoryBytes() const
{
    // Counts the row list's capacity, whole chunks including free space and abandoned old records,
    // and each held array's capacity; the scratch buffer is not counted.
    qint64 bytes = qint64(m_rows.capacity() * sizeof(const char *));
    for (const Chunk &chunk : m_chunks)
        bytes += qint64(chunk.size);
    for (const QByteArray &held : m_held)
        bytes += held.capacity();
    return bytes;
}
