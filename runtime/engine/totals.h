#pragma once
// The totals line kept up to date as the rows change: a count is the number
// of rows held, a sum is a running exact sum of the non-null values of its
// column, adjusted by the old and new value of each changed cell, so a
// change costs the same whatever the number of rows.
#include <vector>

#include "engine/definition.h"
#include "engine/rowstore.h"

namespace vandra::engine {

class RunningTotals {
public:
    void setDefinition(const Definition& def);
    // Recomputes every sum over all rows (after a retrieval or a reset).
    void recompute(const RowStore& rows);
    void addRows(const RowStore& rows, size_t first);
    // A cell of `column` went from `before` to `after`; true when a total moved.
    bool change(int column, const NDecimal& before, const NDecimal& after);
    bool sums(int column) const;
    // A sum that left the decimal range has changed since: differences cannot
    // bring it back, a recompute can (once the rows allow it). Asked when a
    // total is read, so a run of changes costs one recompute, not one each.
    bool needsRecount() const { return recount_; }

    // The caption, the count or round(sum, places); null when a sum left the
    // decimal range. Never throws, so painting the totals line cannot fail.
    Value value(size_t index, size_t rowCount) const;

private:
    void add(size_t sum, const NDecimal& v, bool subtract = false);

    struct Sum {
        int column = -1;
        Decimal value;
        bool overflow = false;
    };
    const Definition* def_ = nullptr;
    std::vector<int> sumOfTotal_;  // per total: index into sums_, or -1
    std::vector<Sum> sums_;
    bool recount_ = false;
};

}  // namespace vandra::engine
