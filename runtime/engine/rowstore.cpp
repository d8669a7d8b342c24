#include "engine/rowstore.h"

#include <algorithm>
#include <numeric>

namespace vandra::engine {

void RowStore::append(std::vector<StoredRow>& rows) {
    rows_.reserve(rows_.size() + rows.size());
    for (auto& r : rows) rows_.push_back(std::move(r));
    rows.clear();
}

const uint8_t* RowStore::originalCell(size_t row, int column) const {
    const StoredRow& r = rows_[row];
    return cellAt(r.original ? r.original.get() : r.current.get(), column);
}

void RowStore::set(size_t row, int column, const Value& v) {
    StoredRow& r = rows_[row];
    RowBytes next = replaceCell(r.current.get(), columns_, column, v);
    // The first change keeps the retrieved block as the original: no copy.
    if (!r.original && !r.appended) r.original = std::move(r.current);
    r.current = std::move(next);
    r.modified |= uint64_t(1) << column;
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
