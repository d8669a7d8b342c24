#pragma once
// The stock search: items of both item tables at once (pendants in `gj`,
// inlaid items in `xql`) by certificate number (exact or starting with), by
// inspection-date range, by sale state and by name, read into the grid
// definition "datawin_kccx" (registered with the others, definitions.cpp).
// Only what differs between databases comes from the dialect; no value is
// spliced into the SQL text. Knows nothing of Qt.
#include <string>

#include "runtime/engine/query.h"
#include "runtime/values/value.h"

namespace vandra {
class Dialect;
}

namespace vandra::model {

inline constexpr const char* kStockSearchDefinition = "datawin_kccx";

enum class SaleState { Any, Unsold, Sold };

struct SearchCriteria {
    std::string certificate;  // empty: any
    bool startsWith = false;  // the number is a prefix
    NDateTime from, to;       // inspection date-times, both ends inside; null: open
    SaleState sale = SaleState::Any;  // by the one sale-state rule (sale_state.h)
    std::string name;         // part of the item's name, A-Z in either case; empty: any
};

// The query of a search, both tables in one statement.
engine::Query searchQuery(const SearchCriteria& criteria, const Dialect& dialect);

}  // namespace vandra::model
