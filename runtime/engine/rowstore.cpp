#include "engine/rowstore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace vandra::engine {

void RowStore::append(std::vector<StoredRow>& rows) {
    rows_.reserve(rows_.size() + rows.size());
    for (auto& r : rows) rows_.push_back(std::move(r));
    rows.clear();
}

namespace {

// Walks the kept retrieved cells: `count` entries of a column byte and a cell.
const uint8_t* findOriginal(const uint8_t* kept, int count, int column) {
    for (int i = 0; i < count; ++i, kept = nextCell(kept + 1))
        if (*kept == column) return kept + 1;
    return nullptr;
}

RowBytes keepOriginal(const uint8_t* kept, int count, int column, const uint8_t* cell) {
    const uint8_t* end = kept;
    for (int i = 0; i < count; ++i) end = nextCell(end + 1);
    const size_t before = size_t(end - kept), size = size_t(nextCell(cell) - cell);
    RowBytes out(new uint8_t[before + 1 + size]);
    if (before) std::memcpy(out.get(), kept, before);
    out[before] = uint8_t(column);
    std::memcpy(out.get() + before + 1, cell, size);
    return out;
}

}  // namespace

const uint8_t* RowStore::originalCell(size_t row, int column) const {
    const StoredRow& r = rows_[row];
    if (r.original && (r.modified >> column & 1))
        if (const uint8_t* kept = findOriginal(r.original.get(), std::popcount(r.modified), column)) return kept;
    return cellAt(r.current.get(), column);
}

void RowStore::set(size_t row, int column, const Value& v) {
    StoredRow& r = rows_[row];
    const uint64_t flag = uint64_t(1) << column;
    // The first change of a retrieved cell keeps the cell as it was.
    if (!r.appended && !(r.modified & flag))
        r.original = keepOriginal(r.original.get(), std::popcount(r.modified), column, cell(row, column));
    r.current = replaceCell(r.current.get(), columns_, column, v);
    r.modified |= flag;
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
            if (int k = compareCells(cell(a, c), cell(b, c))) return k < 0;
        return false;
    });
    std::vector<StoredRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
}

}  // namespace vandra::engine
