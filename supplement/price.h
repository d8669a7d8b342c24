#pragma once
// Price, selling price and profit of an item, in exact decimal arithmetic.
// Each item class has its own defaults, order and null handling; both round
// the price and the selling price to two places (half away from zero) and
// leave the profit unrounded.
#include <functional>
#include <string>
#include <vector>

#include "runtime/values/decimal.h"

namespace vandra::engine {
class DataView;
}

namespace vandra::supplement {

struct PendantInputs {
    NDecimal jj, zl, fy, xs, zk;
};

struct InlaidInputs {
    NDecimal jj, zl, shj, shz, fy, xs, zk;
};

struct PriceResult {
    NDecimal jg, sj, sy;
};

// Pendant items: every missing input has a default and a zero coefficient or
// discount counts as 1, so all three results always have a value.
PriceResult pendantPrice(const PendantInputs& in);

// Inlaid items: as pendant items with the stone term added, except that a
// missing discount stays missing and leaves the selling price and profit empty.
PriceResult inlaidPrice(const InlaidInputs& in);

// What an item cost the shop: gold purchase price times weight plus stone
// price times stone weight (pendant items pass no stone), each product
// rounded to two places as the profit above counts it; a missing input
// counts as 0. A sale stores it beside the price it fetched.
Decimal itemCost(const NDecimal& jj, const NDecimal& zl, const NDecimal& shj = {}, const NDecimal& shz = {});

// Outcome of a pass over the rows of a grid.
struct ComputeOutcome {
    long rows = 0;        // rows given new results
    long failedRow = 0;   // the row at which the pass stopped, 0 when none
    std::string failedColumn;  // the result column that refused its value; empty when a
                               // result of the row is too large for its column
    bool cancelled = false;
    bool ok() const { return failedRow == 0 && !cancelled; }
};

// Told the number of rows done so far; returning false stops the pass.
using RowProgress = std::function<bool(long done)>;

// Reads the inputs of every row, computes jg, sj and sy and stores them, in
// that order, once they fit their columns. The pendant pass first puts a cell
// still being edited into its row; the inlaid pass uses the values as last
// accepted. A pass that stops early (a row too large, a cancel) has stored the
// rows before it: the caller restores the snapshot it took (the windows do),
// so a compute changes the grid whole or not at all.
ComputeOutcome computePendantRows(engine::DataView& dw, const RowProgress& progress = {});
ComputeOutcome computeInlaidRows(engine::DataView& dw, const RowProgress& progress = {});

// Rows (from 1) a compute pass would price from a missing input: a stone
// weight without a stone price (inlaid items), a gold weight without a gold
// purchase price.
struct MissingInputs {
    std::vector<long> stonePrice, goldPrice;
    bool empty() const { return stonePrice.empty() && goldPrice.empty(); }
};
MissingInputs rowsMissingPriceInputs(const engine::DataView& dw);

// Rows (from 1) whose price inputs were changed since they were read and
// whose price, selling price or profit is not what a compute pass would give
// now: changed after their last computation.
std::vector<long> rowsNotRecomputed(const engine::DataView& dw);

}  // namespace vandra::supplement
