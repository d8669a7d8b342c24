/*
 * Tells whether a column name is one of eight price-formula columns, by exact, case-sensitive
 * comparison.
 */
#include "model/price_columns.h"

#include <array>

namespace vandra::model {

bool isPriceColumn(std::string_view column) {
    static constexpr std::array<std::string_view, 8> kPrices{"jj", "shj", "fy", "xs", "zk", "jg", "sj", "sy"};
    for (std::string_view p : kPrices)
        if (p == column) return true;
    return false;
}

}  // namespace vandra::model
