#pragma once
// The stock search: items of both item tables at once (pendants in `gj`,
// inlaid items in `xql`) by certificate number (exact or starting with), by
// inspection-date range, by sale state and by name, read into the grid
// definition "datawin_kccx": which table (挂件/镶嵌), the key columns, weight,
// the three prices (purchase, price, selling price), sale state, inspection
// date, and whether the same certificate number is in the other table too.
// Only what differs between databases comes from the dialect; no value is
// spliced into the SQL text. Knows nothing of Qt.
#include <string>

#include "runtime/engine/fetch.h"
#include "runtime/values/value.h"

namespace vandra::stock {

inline constexpr const char* kSearchDefinition = "datawin_kccx";
// The sale state reception stores.
inline constexpr const char* kUnsold = "未售出";

enum class SaleState { Any, Unsold, Sold };

struct SearchCriteria {
    std::string certificate;  // empty: any
    bool startsWith = false;  // the number is a prefix
    NDateTime from, to;       // inspection date-times, both ends inside; null: open
    SaleState sale = SaleState::Any;
    std::string name;         // part of the item's name, A-Z in either case; empty: any
};

// Registers "datawin_kccx"; calling it again does nothing.
void registerSearchDefinition();

// The query of a search, both tables in one statement.
engine::Query searchQuery(const SearchCriteria& criteria, const Dialect& dialect);

}  // namespace vandra::stock
