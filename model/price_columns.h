#pragma once
// The columns of the item tables that hold a cost, a price or a coefficient
// of the price formula: changing them is an owner's right, and every change
// of one is written to the audit trail with its old and new value.
#include <string_view>

namespace vandra::model {

// jj, shj, fy (costs), xs, zk (coefficient, discount), jg, sj, sy (price,
// selling price, profit), in either item table.
bool isPriceColumn(std::string_view column);

}  // namespace vandra::model
