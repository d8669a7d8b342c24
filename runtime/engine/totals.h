#pragma once
// The totals line kept up to date as the rows change: a count is the number
// of rows held, a sum is a running exact sum of the non-null values of its
// column, adjusted by the old and new value of each changed cell, so a
// change costs the same whatever the number of rows.
#include <cstdint>
#include <vector>

#include "runtime/engine/definition.h"
#include "runtime/engine/rowstore.h"

namespace vandra::engine {

class RunningTotals {
public:
    void setDefinition(const Definition& def);
    // Recomputes every sum over all rows (after a retrieval or a reset).
    void recompute(const RowStore& rows);
    void addRows(const RowStore& rows, size_t first);
    // A cell of `column` went from `before` to `after` (null pointers for
    // nulls); true when a total moved.
    bool change(int column, const Decimal* before, const Decimal* after);
    bool change(int column, const NDecimal& before, const NDecimal& after) {
        return change(column, before ? &*before : nullptr, after ? &*after : nullptr);
    }
    // Whether some total sums `column`: asked on every cell change, so a bit test.
    bool sums(int column) const { return column >= 0 && column < 64 && (summed_ >> column & 1); }
    // A sum that left the decimal range has changed since: differences cannot
    // bring it back, a recompute can (once the rows allow it). Asked when a
    // total is read, so a run of changes costs one recompute, not one each.
    bool needsRecount() const { return recount_; }

    // The caption, the count or round(sum, places); null when a sum left the
    // decimal range. Never throws, so painting the totals line cannot fail.
    Value value(size_t index, size_t rowCount) const;

private:
    void add(size_t sum, const Decimal* v, bool subtract = false);
    void add(size_t sum, const NDecimal& v) { add(sum, v ? &*v : nullptr); }

    struct Sum {
        int column = -1;
        Decimal value;
        bool overflow = false;
        int nextOfColumn = -1;  // the next sum of the same column, or -1
    };
    const Definition* def_ = nullptr;
    std::vector<int> sumOfTotal_;  // per total: index into sums_, or -1
    std::vector<Sum> sums_;
    uint64_t summed_ = 0;  // bit per column that some sum adds up
    int firstOfColumn_[64] = {};  // per column: its first sum (valid where summed_ has its bit)
    bool recount_ = false;
};

}  // namespace vandra::engine
