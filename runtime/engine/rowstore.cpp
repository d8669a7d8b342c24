#include "engine/rowstore.h"

#if defined(__GLIBC__) || defined(_WIN32)
#include <malloc.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <numeric>
#include <utility>

namespace vandra::engine {
namespace {

constexpr size_t kFlagBytes = sizeof(uint64_t);

uint64_t flagsOf(const uint8_t* changes) {
    uint64_t m = 0;
    if (changes) std::memcpy(&m, changes, kFlagBytes);
    return m;
}

// Walks the kept retrieved cells: `count` entries of a column byte and a cell.
const uint8_t* findOriginal(const uint8_t* kept, int count, int column) {
    for (int i = 0; i < count; ++i, kept = nextCell(kept + 1))
        if (*kept == column) return kept + 1;
    return nullptr;
}

// Bytes of a changes block: the flags and the kept cells of a retrieved row.
size_t changesSize(const uint8_t* changes, bool appended) {
    if (!changes) return 0;
    const uint8_t* end = changes + kFlagBytes;
    if (!appended)
        for (int i = std::popcount(flagsOf(changes)); i > 0; --i) end = nextCell(end + 1);
    return size_t(end - changes);
}

uint8_t* copyBytes(const uint8_t* from, size_t size) {
    RowBytes copy = allocateBytes(size);
    if (size) std::memcpy(copy.get(), from, size);
    return copy.release();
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
    }
    return *this;
}

void StoredRow::release() {
    std::free(changes_);
    if (!placed_) std::free(cells_);
    changes_ = cells_ = nullptr;
}

uint64_t StoredRow::modified() const { return flagsOf(changes_); }

// ------------------------------------------------------------------ the store

void RowStore::setColumns(int columns) {
    columns_ = columns;
    clear();
}

void RowStore::clear() {
    rows_.clear();
    arena_.clear();
    forgetOffsets();
}

void RowStore::replace(RowBatch rows) {
    rows_ = std::move(rows.rows);
    arena_ = std::move(rows.arena);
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
    rows_.erase(rows_.begin() + ptrdiff_t(row));
    forgetOffsets();
    return taken;
}

// Moves a row's cells out of the arena into a block of its own, which a
// change can resize; its layout, and so the remembered positions, stay.
void RowStore::ownCells(StoredRow& r) {
    r.cells_ = copyBytes(r.cells_, rowSize(r.cells_, columns_));
    r.placed_ = false;
}

void RowStore::walkTo(size_t row, int column) const {
    if (offsetRow_ != row) {
        offsetRow_ = row;
        offsetsKnown_ = 1;
        offsets_[0] = 0;
        itemStart_[0] = 0;
    }
    if (offsetsKnown_ > column) return;
    const uint8_t* bytes = rows_[row].cells_;
    // Item by item from the last one known: a cell gives its column the
    // offset after it, a run of nulls gives all its columns its own offset.
    int known = offsetsKnown_;
    size_t at = offsets_[known - 1];
    int start = itemStart_[known - 1];
    while (known <= column) {
        const uint8_t* item = bytes + at;
        const int end = start + layout::itemColumns(item);
        for (; known < end; ++known) {
            offsets_[known] = at;
            itemStart_[known] = start;
        }
        if (known > column) break;
        at += cellSize(item);
        start = known;
        offsets_[known] = at;
        itemStart_[known] = known;
        ++known;
    }
    offsetsKnown_ = known;
}

size_t RowStore::offset(size_t row, int column) const {
    walkTo(row, column);
    return offsets_[column];
}

const uint8_t* RowStore::cell(size_t row, int column) const {
    const uint8_t* item = rows_[row].cells_ + offset(row, column);
    return layout::itemColumns(item) > 1 ? layout::kNullCell : item;
}

// The items after `column` moved by `delta` bytes.
void RowStore::shiftOffsets(size_t row, int column, ptrdiff_t delta) {
    if (offsetRow_ != row) return;
    for (int c = column + 1; c < offsetsKnown_; ++c) offsets_[c] = size_t(ptrdiff_t(offsets_[c]) + delta);
}

namespace {

// Bytes a malloc block can take without moving: the changes block grows by
// an entry per changed column, so the room the allocator left is used first.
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

// Sets a column's flag, and keeps the retrieved cell of a retrieved row's
// column on its first change.
void noteChange(uint8_t*& changes, bool appended, int column, const uint8_t* cell) {
    const uint64_t flags = flagsOf(changes), flag = uint64_t(1) << column;
    if (flags & flag) return;
    const size_t size = changes ? changesSize(changes, appended) : kFlagBytes;
    const size_t entry = appended ? 0 : 1 + cellSize(cell), needed = size + entry;
    if (!changes || usableSize(changes) < needed) {
        void* grown = std::realloc(changes, std::max(needed + needed / 2, size_t(24)));
        if (!grown) throw std::bad_alloc();
        if (!changes) std::memset(grown, 0, kFlagBytes);
        changes = static_cast<uint8_t*>(grown);
    }
    if (entry) {
        changes[size] = uint8_t(column);
        std::memcpy(changes + size + 1, cell, entry - 1);
    }
    const uint64_t now = flags | flag;
    std::memcpy(changes, &now, kFlagBytes);
}

}  // namespace

const uint8_t* RowStore::originalCell(size_t row, int column) const {
    const StoredRow& r = rows_[row];
    const uint64_t flags = r.modified();
    if (!r.appended_ && (flags >> column & 1))
        if (const uint8_t* kept = findOriginal(r.changes_ + kFlagBytes, std::popcount(flags), column)) return kept;
    return cell(row, column);
}

void RowStore::set(size_t row, int column, const Value& v) {
    StoredRow& r = rows_[row];
    if (r.placed_) {  // the first change moves the row out of the arena
        walkTo(row, columns_);
        r.cells_ = copyBytes(r.cells_, offsets_[columns_]);
        r.placed_ = false;
    }
    walkTo(row, column);
    const size_t at = offsets_[column];
    const uint8_t* item = r.cells_ + at;
    const int run = layout::itemColumns(item);
    noteChange(r.changes_, r.appended_, column, run > 1 ? layout::kNullCell : item);
    const std::string_view encoded = encodeCell(v);
    if (run > 1) {
        // The run is split around the new cell; positions from its first column on are walked again.
        const int first = itemStart_[column];
        walkTo(row, columns_);
        spliceBytes(r.cells_, offsets_[columns_], at, 1, splitNullRun(run, column - first, encoded));
        offsetsKnown_ = std::min(offsetsKnown_, first + 1);
        return;
    }
    const size_t oldSize = cellSize(item);
    if (encoded.size() == oldSize) {  // overwritten in place, without finding the row's end
        std::memcpy(r.cells_ + at, encoded.data(), oldSize);
        return;
    }
    walkTo(row, columns_);
    spliceBytes(r.cells_, offsets_[columns_], at, oldSize, encoded);
    shiftOffsets(row, column, ptrdiff_t(encoded.size()) - ptrdiff_t(oldSize));
}

RowBatch RowStore::copyRows() const {
    RowBatch out;
    out.arena.share(arena_);
    out.rows.reserve(rows_.size());
    for (const StoredRow& r : rows_) {
        const uint8_t* cells =
            r.placed_ ? r.cells_ : out.arena.place({reinterpret_cast<const char*>(r.cells_), rowSize(r.cells_, columns_)});
        StoredRow c = StoredRow::placed(cells, r.appended_);
        if (r.changes_) c.changes_ = copyBytes(r.changes_, changesSize(r.changes_, r.appended_));
        out.rows.push_back(std::move(c));
    }
    return out;
}

void RowStore::acceptAll() {
    for (auto& r : rows_) {
        std::free(r.changes_);
        r.changes_ = nullptr;
        r.appended_ = false;
    }
}

void RowStore::sortBy(const std::vector<int>& columns) {
    if (columns.empty() || rows_.size() < 2) return;
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (int c : columns)
            if (int k = compareCells(cellAt(rows_[a].cells_, c), cellAt(rows_[b].cells_, c))) return k < 0;
        return false;
    });
    std::vector<StoredRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
    forgetOffsets();
}

}  // namespace vandra::engine
