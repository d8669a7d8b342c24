#pragma once
// Price, selling price and profit of an item, and what it cost the shop, in
// exact decimal arithmetic: one formula for the supplement windows, the
// day's repricing and the sale's cost. Each item class has its own
// defaults, order and null handling; both round the price and the selling
// price to two places (half away from zero) and leave the profit unrounded.
#include "runtime/values/decimal.h"

namespace vandra::model {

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

// Whether `value` fits a NUMERIC(precision, scale) column: at most
// precision - scale digits before the point (its fraction is rounded by the
// database).
bool fitsNumeric(const Decimal& value, int precision, int scale);

}  // namespace vandra::model
