#pragma once
// The supplement windows' passes over a grid: price, selling price and
// profit of every row through the one formula (model/price.h), and the rows
// a save should warn about.
#include <functional>
#include <string>
#include <vector>

#include "model/price.h"
#include "runtime/values/decimal.h"

namespace vandra::engine {
class DataView;
}

namespace vandra::supplement {

// The formula itself lives in the model, where the repricing and the sale
// reach it too; the supplement windows use it under these names.
using model::InlaidInputs;
using model::PendantInputs;
using model::PriceResult;
using model::inlaidPrice;
using model::itemCost;
using model::pendantPrice;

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
