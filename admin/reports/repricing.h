#pragma once
// The day's gold price: the market price per material (column jj "市价" of
// the code table clmc) and the repricing of the unsold items of chosen
// materials from it. A repricing sets each item's gold purchase price jj to
// the day's price of its material (cl) and recomputes 价格 jg, 售价 sj and
// 收益 sy with the one price formula (model/price.h), exactly as the
// supplement windows would.
//
// It is shown first (planRepricing: how many items, the selling prices'
// total before and after) and then stored all or nothing in one unit of
// work (applyRepricing): the day's prices, every item and the audit rows
// (repricing_audit.h). Between the two another workstation may have changed
// an item; the stored repricing is computed afresh under the unit's locks
// and refused when it is no longer the one shown.
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/values/decimal.h"

namespace vandra::reports {

struct MaterialPrice {
    std::string material;  // clmc.mc, as the items' cl holds it
    Decimal price;
};

// The materials of clmc with their market price (none where it has none).
struct MaterialRow {
    std::string material;
    std::optional<std::string> fineness;  // 含量 hl
    NDecimal price;
};
DbStatus loadMaterials(Transaction& tx, std::vector<MaterialRow>& rows);

struct PriceSet {
    NDecimal jj, jg, sj, sy;
    bool operator==(const PriceSet&) const = default;
};

struct RepricedItem {
    std::string lb, zsh;  // lb: "gj" or "xql"
    PriceSet before, after;
    // What a new tag shows.
    std::optional<std::string> mc, pm;
    NDecimal zl, shz;
};

struct RepricingPlan {
    std::vector<RepricedItem> items;
    Decimal oldTotal, newTotal;  // of the selling prices
    // An item whose new price does not fit its column (or whose computation
    // overflows): nothing may be repriced. Its number and the column.
    std::string refusedZsh, refusedColumn;
    bool refused() const { return !refusedZsh.empty(); }
    // The same items with the same prices before and after.
    bool sameAs(const RepricingPlan& other) const;
};

// The unsold items of the materials and their new prices, read inside the
// caller's unit of work (locked until it ends where the dialect locks rows).
DbStatus planRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices, RepricingPlan& plan);

// Stores the day's prices in clmc only, inside the caller's unit of work.
DbStatus storeDayPrices(Transaction& tx, const std::vector<MaterialPrice>& prices);

// Inside the caller's unit of work: stores the day's prices, reprices every
// item of `shown` (the plan the operator saw), and records the audit rows.
// A plan that is no longer what the database gives is refused with NotFound
// and `changedMeanwhile` set; a refused item fails it the same way. The
// caller rolls back on any failure, so nothing is half done.
DbStatus applyRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices, const RepricingPlan& shown,
                        bool& changedMeanwhile);

}  // namespace vandra::reports
