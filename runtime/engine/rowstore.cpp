#include "runtime/engine/rowstore.h"

#if defined(__GLIBC__) || defined(_WIN32)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <utility>

namespace vandra::engine {
namespace {

// A changes block starts with the modified flags and the number of its bytes in use.
constexpr size_t kFlagBytes = sizeof(uint64_t);
constexpr size_t kHeaderBytes = kFlagBytes + sizeof(uint32_t);
// Room a new changes block gets: a handful of changed decimal columns.
constexpr size_t kFirstChangesBytes = ChangeSlots::kSlotBytes;

uint64_t flagsOf(const uint8_t* changes) {
    uint64_t m = 0;
    if (changes) std::memcpy(&m, changes, kFlagBytes);
    return m;
}

size_t usedOf(const uint8_t* changes) {
    uint32_t n = kHeaderBytes;
    if (changes) std::memcpy(&n, changes + kFlagBytes, sizeof n);
    return n;
}

void setHeader(uint8_t* changes, uint64_t flags, size_t used) {
    const auto n = uint32_t(used);
    std::memcpy(changes, &flags, kFlagBytes);
    std::memcpy(changes + kFlagBytes, &n, sizeof n);
}

// Offset of the cell of a changed column in its changes block.
size_t changedOffset(const uint8_t* changes, int column) {
    const uint8_t* p = changes + kHeaderBytes;
    while (*p != column) p = nextCell(p + 1);
    return size_t(p + 1 - changes);
}

uint8_t* copyBytes(const uint8_t* from, size_t size) {
    RowBytes copy = allocateBytes(size);
    if (size) std::memcpy(copy.get(), from, size);
    return copy.release();
}

// Bytes a malloc block can take without moving, so a change that grows the
// changes block uses the room the allocator left first.
size_t usableSize(void* block) {
#if defined(__GLIBC__)
    return malloc_usable_size(block);
#elif defined(_WIN32)
    return _msize(block);
#else
    (void)block;
    return 0;
#endif
}

// Makes room for `needed` bytes, with some to spare for the changes to come:
// a first block in a slot of the store's while it fits one, else (and once
// it outgrows the slot) a malloc block of its own.
void reserveChanges(uint8_t*& changes, bool& inSlot, ChangeSlots& slots, size_t needed) {
    if (!changes && needed <= ChangeSlots::kSlotBytes) {
        changes = slots.take();
        inSlot = true;
        setHeader(changes, 0, kHeaderBytes);
        return;
    }
    if (changes && (inSlot ? ChangeSlots::kSlotBytes : usableSize(changes)) >= needed) return;
    const size_t size = std::max(needed + needed / 2, kFirstChangesBytes);
    void* grown = inSlot ? std::malloc(size) : std::realloc(changes, size);
    if (!grown) throw std::bad_alloc();
    if (inSlot) std::memcpy(grown, changes, usedOf(changes));
    else if (!changes) setHeader(static_cast<uint8_t*>(grown), 0, kHeaderBytes);
    changes = static_cast<uint8_t*>(grown);
    inSlot = false;
}

// Puts the current cell of a column into a changes block: over its earlier
// change, or as a new entry at the end.
void putChange(uint8_t*& changes, bool& inSlot, ChangeSlots& slots, int column, std::string_view cell) {
    const uint64_t flags = flagsOf(changes), flag = uint64_t(1) << column;
    const size_t used = usedOf(changes);
    const bool known = flags & flag;
    const size_t at = known ? changedOffset(changes, column) : used + 1;
    const size_t oldSize = known ? cellSize(changes + at) : 0;
    const size_t needed = used + (known ? 0 : 1) + cell.size() - oldSize;
    reserveChanges(changes, inSlot, slots, needed);
    if (!known) changes[used] = uint8_t(column);
    else if (cell.size() != oldSize) std::memmove(changes + at + cell.size(), changes + at + oldSize, used - at - oldSize);
    std::memcpy(changes + at, cell.data(), cell.size());
    setHeader(changes, flags | flag, needed);
}

}  // namespace

// ------------------------------------------------------------------ one row

StoredRow StoredRow::placed(const uint8_t* cells, bool appended) {
    StoredRow r;
    r.cells_ = const_cast<uint8_t*>(cells);
    r.placed_ = true;
    r.appended_ = appended;
    return r;
}

StoredRow StoredRow::owned(RowBytes cells, bool appended) {
    StoredRow r;
    r.cells_ = cells.release();
    r.appended_ = appended;
    return r;
}

StoredRow& StoredRow::operator=(StoredRow&& other) noexcept {
    if (this != &other) {
        release();
        changes_ = std::exchange(other.changes_, nullptr);
        cells_ = std::exchange(other.cells_, nullptr);
        appended_ = other.appended_;
        placed_ = other.placed_;
        changesInSlot_ = other.changesInSlot_;
    }
    return *this;
}

void StoredRow::release() {
    if (!changesInSlot_) std::free(changes_);
    changesInSlot_ = false;
    if (!placed_) std::free(cells_);
    changes_ = cells_ = nullptr;
}

uint64_t StoredRow::modified() const { return flagsOf(changes_); }

const uint8_t* StoredRow::changedCell(int column) const { return changes_ + changedOffset(changes_, column); }

namespace {

// The current cell of a column, without the remembered positions.
const uint8_t* currentCell(const StoredRow& r, int column) {
    return r.modified() >> column & 1 ? r.changedCell(column) : cellAt(r.cells(), column);
}

}  // namespace

// ------------------------------------------------------------------ change slots

uint8_t* ChangeSlots::take() {
    if (left_ < kSlotBytes) {
        blocks_.emplace_back(new uint8_t[kBlockBytes]);  // not zeroed: every slot is written before it is read
        free_ = blocks_.back().get();
        left_ = kBlockBytes;
    }
    uint8_t* slot = free_;
    free_ += kSlotBytes;
    left_ -= kSlotBytes;
    return slot;
}

void ChangeSlots::clear() {
    blocks_.clear();
    free_ = nullptr;
    left_ = 0;
}

// ------------------------------------------------------------------ the store

void RowStore::setColumns(int columns) {
    columns_ = columns;
    clear();
}

void RowStore::clear() {
    rows_.clear();
    arena_.clear();
    slots_.clear();
    forgetOffsets();
}

void RowStore::replace(RowBatch rows) {
    rows_ = std::move(rows.rows);  // the rows dropped release nothing in the slots
    arena_ = std::move(rows.arena);
    slots_.clear();
    forgetOffsets();
}

void RowStore::append(RowBatch& rows) {
    arena_.share(rows.arena);
    rows_.reserve(rows_.size() + rows.rows.size());
    for (auto& r : rows.rows) rows_.push_back(std::move(r));
    rows.rows.clear();
    rows.arena.clear();
}

void RowStore::push(StoredRow row) {
    if (row.placed_) ownCells(row);
    rows_.push_back(std::move(row));
}

StoredRow RowStore::take(size_t row) {
    StoredRow taken = std::move(rows_[row]);
    if (taken.placed_) ownCells(taken);
    if (taken.changesInSlot_) {  // the slot stays with this store
        taken.changes_ = copyBytes(taken.changes_, usedOf(taken.changes_));
        taken.changesInSlot_ = false;
    }
    rows_.erase(rows_.begin() + ptrdiff_t(row));
    forgetOffsets();
    return taken;
}

// Moves a row's cells out of the arena into a block of its own, which lives
// as long as the row wherever it goes.
void RowStore::ownCells(StoredRow& r) {
    r.cells_ = copyBytes(r.cells_, rowSize(r.cells_, columns_));
    r.placed_ = false;
}

void RowStore::walkTo(size_t row, int column) const {
    if (offsetRow_ != row) {
        offsetRow_ = row;
        offsetsKnown_ = 0;
        nextItem_ = 0;
#if defined(__GNUC__)
        // A pass goes row by row: the next row's cells are fetched from memory meanwhile.
        if (row + 1 < rows_.size()) {
            __builtin_prefetch(rows_[row + 1].cells_);
            __builtin_prefetch(rows_[row + 1].changes_);
        }
#endif
    }
    // Item by item from the first one not walked yet: every column of a run
    // of nulls gets the run's offset.
    const uint8_t* bytes = rows_[row].cells_;
    int known = offsetsKnown_;
    size_t at = nextItem_;
    while (known <= column) {
        const uint8_t* item = bytes + at;
        for (int end = known + layout::itemColumns(item); known < end; ++known) offsets_[known] = at;
        at += cellSize(item);
    }
    offsetsKnown_ = known;
    nextItem_ = at;
}

const uint8_t* RowStore::originalCell(size_t row, int column) const {
    return rows_[row].appended_ ? cell(row, column) : retrievedCell(row, column);
}

void RowStore::set(size_t row, int column, const Value& v) {
    if (const auto* d = std::get_if<Decimal>(&v)) return setDecimal(row, column, d);
    StoredRow& r = rows_[row];
    putChange(r.changes_, r.changesInSlot_, slots_, column, encodeCell(v));
}

// Most changes: no detour through a Value encoder.
void RowStore::setDecimal(size_t row, int column, const Decimal* d) {
    uint8_t cell[kMaxDecimalCell];
    const size_t size = d ? encodeDecimal(*d, cell) : (cell[0] = layout::kNull, 1);
    StoredRow& r = rows_[row];
    putChange(r.changes_, r.changesInSlot_, slots_, column, {reinterpret_cast<const char*>(cell), size});
}

void RowStore::encodeCurrent(const StoredRow& r, RowEncoder& out) const {
    const uint64_t flags = r.modified();
    const uint8_t* item = r.cells_;
    for (int c = 0; c < columns_; item = nextCell(item)) {
        const int n = layout::itemColumns(item);
        for (int end = c + n; c < end; ++c) {
            if (flags >> c & 1) out.addEncoded(r.changedCell(c));
            else if (n > 1) out.addNull();
            else out.addEncoded(item);
        }
    }
}

RowBatch RowStore::copyRows() const {
    RowBatch out;
    out.arena.share(arena_);
    out.rows.reserve(rows_.size());
    for (const StoredRow& r : rows_) {
        const uint8_t* cells =
            r.placed_ ? r.cells_ : out.arena.place({reinterpret_cast<const char*>(r.cells_), rowSize(r.cells_, columns_)});
        StoredRow c = StoredRow::placed(cells, r.appended_);
        if (r.changes_) c.changes_ = copyBytes(r.changes_, usedOf(r.changes_));
        out.rows.push_back(std::move(c));
    }
    return out;
}

void RowStore::acceptAll() {
    RowEncoder current;
    for (auto& r : rows_) {
        if (r.changes_) {
            encodeCurrent(r, current);
            RowBytes cells = current.take();
            if (!r.placed_) std::free(r.cells_);
            r.cells_ = cells.release();
            r.placed_ = false;
            if (!r.changesInSlot_) std::free(r.changes_);
            r.changes_ = nullptr;
            r.changesInSlot_ = false;
        }
        r.appended_ = false;
    }
    slots_.clear();  // no row has changes any more
    forgetOffsets();
}

void RowStore::sortBy(const std::vector<int>& columns) {
    if (columns.empty() || rows_.size() < 2) return;
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (int c : columns)
            if (int k = compareCells(currentCell(rows_[a], c), currentCell(rows_[b], c))) return k < 0;
        return false;
    });
    std::vector<StoredRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
    forgetOffsets();
}

}  // namespace vandra::engine
