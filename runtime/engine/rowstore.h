#pragma once
// The rows a data view holds: each row's current cells, the cells it had
// when retrieved (kept only for the columns that changed), a modified flag
// per column and whether the row was appended rather than retrieved.
// Rows are numbered from 0 here; the data view's interface counts from 1.
#include <cstdint>
#include <vector>

#include "engine/cellcodec.h"

namespace vandra::engine {

struct StoredRow {
    RowBytes current;
    // The retrieved cells of the modified columns, each as a column number
    // byte followed by the encoded cell, in the order they were first changed.
    RowBytes original;
    uint64_t modified = 0;  // bit per column
    bool appended = false;  // added by an import, not read from the database
};

class RowStore {
public:
    static constexpr int kMaxColumns = 64;

    void setColumns(int columns);
    int columns() const { return columns_; }
    size_t size() const { return rows_.size(); }
    void clear();
    void replace(std::vector<StoredRow> rows);
    void append(std::vector<StoredRow>& rows);
    void push(StoredRow row);
    // Takes one row out; the rows after it move up.
    StoredRow take(size_t row);

    // The encoded cell; valid until the row is changed.
    const uint8_t* cell(size_t row, int column) const { return rows_[row].current.get() + offset(row, column); }
    // The cell as the row was retrieved (the current one when not modified).
    const uint8_t* originalCell(size_t row, int column) const;
    void set(size_t row, int column, const Value& v);

    const StoredRow& row(size_t row) const { return rows_[row]; }
    bool isModified(size_t row, int column) const { return rows_[row].modified >> column & 1; }
    // Takes the current cells as the retrieved ones and clears every flag.
    void acceptAll();

    // A copy of every row: cells, retrieved cells and flags.
    std::vector<StoredRow> copyRows() const;

    // Stable ascending order by the given columns.
    void sortBy(const std::vector<int>& columns);

private:
    // Byte offset of a cell in its row. The offsets of the row last asked
    // about are remembered as far as they were walked, so the several reads
    // and writes a script makes on one row walk its cells once.
    size_t offset(size_t row, int column) const;
    void forgetOffsets() const { offsetRow_ = SIZE_MAX; }
    void shiftOffsets(size_t row, int column, ptrdiff_t delta);

    int columns_ = 0;
    std::vector<StoredRow> rows_;
    mutable size_t offsetRow_ = SIZE_MAX;
    mutable int offsetsKnown_ = 0;
    mutable size_t offsets_[kMaxColumns + 1] = {};
};

}  // namespace vandra::engine
