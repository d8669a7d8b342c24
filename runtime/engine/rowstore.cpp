#include "engine/rowstore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <numeric>

#if defined(__GLIBC__) || defined(_WIN32)
#include <malloc.h>  // malloc_usable_size, _msize
#endif

namespace vandra::engine {

void RowStore::setColumns(int columns) {
    columns_ = columns;
    clear();
}

void RowStore::clear() {
    rows_.clear();
    forgetOffsets();
}

void RowStore::replace(std::vector<StoredRow> rows) {
    rows_ = std::move(rows);
    forgetOffsets();
}

void RowStore::append(std::vector<StoredRow>& rows) {
    rows_.reserve(rows_.size() + rows.size());
    for (auto& r : rows) rows_.push_back(std::move(r));
    rows.clear();
}

void RowStore::push(StoredRow row) { rows_.push_back(std::move(row)); }

StoredRow RowStore::take(size_t row) {
    StoredRow taken = std::move(rows_[row]);
    rows_.erase(rows_.begin() + ptrdiff_t(row));
    forgetOffsets();
    return taken;
}

size_t RowStore::offset(size_t row, int column) const {
    if (offsetRow_ != row) {
        offsetRow_ = row;
        offsetsKnown_ = 1;
        offsets_[0] = 0;
    }
    const uint8_t* bytes = rows_[row].current.get();
    for (; offsetsKnown_ <= column; ++offsetsKnown_)
        offsets_[offsetsKnown_] = offsets_[offsetsKnown_ - 1] + cellSize(bytes + offsets_[offsetsKnown_ - 1]);
    return offsets_[column];
}

// The cells after `column` moved by `delta` bytes.
void RowStore::shiftOffsets(size_t row, int column, ptrdiff_t delta) {
    if (offsetRow_ != row) return;
    for (int c = column + 1; c < offsetsKnown_; ++c) offsets_[c] = size_t(ptrdiff_t(offsets_[c]) + delta);
}

namespace {

// Walks the kept retrieved cells: `count` entries of a column byte and a cell.
const uint8_t* findOriginal(const uint8_t* kept, int count, int column) {
    for (int i = 0; i < count; ++i, kept = nextCell(kept + 1))
        if (*kept == column) return kept + 1;
    return nullptr;
}

size_t originalSize(const uint8_t* kept, int count) {
    const uint8_t* end = kept;
    for (int i = 0; i < count; ++i) end = nextCell(end + 1);
    return size_t(end - kept);
}

// Bytes the allocator gave a block (at least what was asked for); 0 where
// that cannot be asked, so that every growth goes through realloc.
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

// Adds the retrieved cell of `column` after the `count` cells kept so far.
// A replace or compute keeps several cells of each row one after another, so
// the block is given room to spare when it grows and the room the allocator
// gave it is used before it is grown again.
void keepOriginal(RowBytes& kept, int count, int column, const uint8_t* cell) {
    const size_t bytes = cellSize(cell);
    const size_t size = kept ? originalSize(kept.get(), count) : 0;
    const size_t needed = size + 1 + bytes;
    if (!kept || usableSize(kept.get()) < needed) {
        void* grown = std::realloc(kept.get(), std::max(needed + needed / 2, size_t(24)));
        if (!grown) throw std::bad_alloc();
        kept.release();
        kept.reset(static_cast<uint8_t*>(grown));
    }
    uint8_t* entry = kept.get() + size;
    entry[0] = uint8_t(column);
    std::memcpy(entry + 1, cell, bytes);
}

}  // namespace

const uint8_t* RowStore::originalCell(size_t row, int column) const {
    const StoredRow& r = rows_[row];
    if (r.original && (r.modified >> column & 1))
        if (const uint8_t* kept = findOriginal(r.original.get(), std::popcount(r.modified), column)) return kept;
    return cell(row, column);
}

void RowStore::set(size_t row, int column, const Value& v) {
    StoredRow& r = rows_[row];
    const uint64_t flag = uint64_t(1) << column;
    const size_t at = offset(row, column);
    const size_t oldSize = offset(row, column + 1) - at;
    // The first change of a retrieved cell keeps the cell as it was.
    if (!r.appended && !(r.modified & flag))
        keepOriginal(r.original, std::popcount(r.modified), column, r.current.get() + at);
    const std::string_view encoded = encodeCell(v);
    if (encoded.size() == oldSize) {
        // The same size: overwritten in place, without finding the row's end.
        std::memcpy(r.current.get() + at, encoded.data(), oldSize);
    } else {
        spliceBytes(r.current, offset(row, columns_), at, oldSize, encoded);
        shiftOffsets(row, column, ptrdiff_t(encoded.size()) - ptrdiff_t(oldSize));
    }
    r.modified |= flag;
}

std::vector<StoredRow> RowStore::copyRows() const {
    std::vector<StoredRow> out;
    out.reserve(rows_.size());
    for (const StoredRow& r : rows_) {
        StoredRow c{copyRow(r.current.get(), columns_), nullptr, r.modified, r.appended};
        if (r.original) {
            const size_t size = originalSize(r.original.get(), std::popcount(r.modified));
            c.original = allocateBytes(size);
            std::memcpy(c.original.get(), r.original.get(), size);
        }
        out.push_back(std::move(c));
    }
    return out;
}

void RowStore::acceptAll() {
    for (auto& r : rows_) {
        r.original.reset();
        r.modified = 0;
        r.appended = false;
    }
}

void RowStore::sortBy(const std::vector<int>& columns) {
    if (columns.empty() || rows_.size() < 2) return;
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (int c : columns)
            if (int k = compareCells(cellAt(rows_[a].current.get(), c), cellAt(rows_[b].current.get(), c)))
                return k < 0;
        return false;
    });
    std::vector<StoredRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
    forgetOffsets();
}

}  // namespace vandra::engine
