#pragma once
// The rows a data view holds: each row's cells as retrieved, the cells
// changed since (with a modified flag per column) and whether the row was
// appended rather than retrieved. Rows are numbered from 0 here; the data
// view's interface counts from 1.
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/engine/cellcodec.h"

namespace vandra::engine {

// One row: 24 bytes beside its cells. The retrieved cells never change in
// place: a fetched or imported row's sit in a RowArena block, and a change
// goes into the row's changes block, which holds the current cell of every
// changed column. So a change neither copies nor re-encodes the row, and the
// retrieved value of a changed column is simply the one in the row.
class StoredRow {
public:
    StoredRow() = default;
    static StoredRow placed(const uint8_t* cells, bool appended);
    static StoredRow owned(RowBytes cells, bool appended);
    StoredRow(StoredRow&& other) noexcept { *this = std::move(other); }
    StoredRow& operator=(StoredRow&& other) noexcept;
    ~StoredRow() { release(); }

    const uint8_t* cells() const { return cells_; }  // as retrieved
    uint64_t modified() const;  // bit per column
    bool appended() const { return appended_; }  // added by an import or insertrow
    // The current cell of a column with its modified flag set.
    const uint8_t* changedCell(int column) const;

private:
    friend class RowStore;
    void release();
    // The modified flags, the block's bytes in use, then an entry per changed
    // column: its number and its current cell; null while nothing changed.
    uint8_t* changes_ = nullptr;
    uint8_t* cells_ = nullptr;
    bool appended_ = false;
    bool placed_ = false;  // cells_ is in an arena block, not a block of its own
    bool changesInSlot_ = false;  // changes_ is a slot of the store's ChangeSlots
};

// The first changes blocks of a store's rows, taken in runs instead of one
// malloc each (a whole-column replace gives every row its first change at
// once). A block that outgrows its slot moves to a malloc block of its own,
// so a row leaves at most one unused slot behind; the slots go when the
// store drops its rows or a save takes every change in.
class ChangeSlots {
public:
    static constexpr size_t kSlotBytes = 40;
    uint8_t* take();
    void clear();

private:
    static constexpr size_t kBlockBytes = kSlotBytes * 1638;  // about 64 KiB
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    uint8_t* free_ = nullptr;
    size_t left_ = 0;
};

// Rows with the arena their cells were placed in: what a fetch or an import
// produces and what a snapshot keeps.
struct RowBatch {
    std::vector<StoredRow> rows;
    RowArena arena;
};

class RowStore {
public:
    static constexpr int kMaxColumns = 64;

    void setColumns(int columns);
    int columns() const { return columns_; }
    size_t size() const { return rows_.size(); }
    void clear();
    void replace(RowBatch rows);
    void append(RowBatch& rows);
    void push(StoredRow row);
    // Takes one row out (its cells in a block of its own); the rows after it move up.
    StoredRow take(size_t row);

    // The encoded cell; valid until the row is changed.
    const uint8_t* cell(size_t row, int column) const;
    // The cell as the row was retrieved (the current one for an appended row).
    const uint8_t* originalCell(size_t row, int column) const;
    void set(size_t row, int column, const Value& v);
    void setDecimal(size_t row, int column, const Decimal* d);  // null for a null cell

    const StoredRow& row(size_t row) const { return rows_[row]; }
    bool isModified(size_t row, int column) const { return rows_[row].modified() >> column & 1; }
    // Takes the current cells as the retrieved ones and clears every flag.
    void acceptAll();

    // A copy of every row: cells, changes and flags. Cells in arena blocks
    // are shared with the copy, not copied (they never change).
    RowBatch copyRows() const;

    // Stable ascending order by the given columns.
    void sortBy(const std::vector<int>& columns);

private:
    // The retrieved cell of a column. The positions of the row last asked
    // about are remembered as far as they were walked, so the several reads
    // a pass makes on one row walk its cells once.
    const uint8_t* retrievedCell(size_t row, int column) const;
    void walkTo(size_t row, int column) const;
    void forgetOffsets() const { offsetRow_ = SIZE_MAX; }
    void ownCells(StoredRow& r);
    // The row's current cells encoded as one row.
    void encodeCurrent(const StoredRow& r, RowEncoder& out) const;

    int columns_ = 0;
    std::vector<StoredRow> rows_;
    RowArena arena_;
    ChangeSlots slots_;
    mutable size_t offsetRow_ = SIZE_MAX;
    mutable int offsetsKnown_ = 0;
    mutable size_t nextItem_ = 0;  // offset of the item at column offsetsKnown_
    mutable size_t offsets_[kMaxColumns] = {};
};

// Inline: a pass over every row reads several cells of each.
inline const uint8_t* RowStore::retrievedCell(size_t row, int column) const {
    if (offsetRow_ != row || offsetsKnown_ <= column) walkTo(row, column);
    const uint8_t* item = rows_[row].cells_ + offsets_[column];
    return layout::isNullRun(*item) ? layout::kNullCell : item;
}

inline const uint8_t* RowStore::cell(size_t row, int column) const {
    const StoredRow& r = rows_[row];
    if (r.changes_ && (r.modified() >> column & 1)) return r.changedCell(column);
    return retrievedCell(row, column);
}

}  // namespace vandra::engine
