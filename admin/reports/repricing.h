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
// (repricing_audit.h). The items are read once, for the preview. Between the
// two another workstation may have changed an item: each item's update is
// located by every value the preview read and computed from, and the
// repricing is refused when one matches no more, or when the materials now
// hold another number of unsold items than were shown.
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
    std::string material;
    PriceSet before, after;
    // The formula's other inputs as read (a pendant has no stone: shj, shz none).
    NDecimal zl, fy, xs, zk, shj, shz;
    // What a new tag shows beyond the weights.
    std::optional<std::string> mc, pm;
};

struct RepricingPlan {
    std::vector<RepricedItem> items;
    Decimal oldTotal, newTotal;  // of the selling prices
    // An item whose new price does not fit its column (or whose computation
    // overflows): nothing may be repriced. Its number and the column.
    std::string refusedZsh, refusedColumn;
    bool refused() const { return !refusedZsh.empty(); }
};

// The unsold items of the materials and their new prices, read inside the
// caller's unit of work.
DbStatus planRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices, RepricingPlan& plan);

// Stores the day's prices in clmc only, inside the caller's unit of work.
DbStatus storeDayPrices(Transaction& tx, const std::vector<MaterialPrice>& prices);

// Inside the caller's unit of work: stores the day's prices, reprices every
// item of `shown` (the plan the operator saw) without reading them again,
// and records the audit rows. A plan that is no longer what the database
// holds (an item changed, sold or added since) is refused with NotFound and
// `changedMeanwhile` set. The caller rolls back on any failure, so nothing
// is half done.
DbStatus applyRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices, const RepricingPlan& shown,
                        bool& changedMeanwhile);

}  // namespace vandra::reports
