#pragma once
// The owner's questions about the showcase, as aggregate queries over the
// unsold items of both item tables (the one sale-state rule,
// model/sale_state.h): what is there and what it is worth, grouped by a
// chosen column, and how long it has been lying there. Every sum is made by
// the database; a cost is the sale's cost (model::itemCost): gold purchase
// price times weight plus stone price times stone weight, each product
// rounded to the fen. Dates and ages come from the dialect; no value is
// spliced into SQL text.
#include "runtime/db/dialect.h"
#include "runtime/engine/query.h"
#include "runtime/values/datetime.h"

namespace vandra::reports {

// What the stock summary groups by: the item table (挂件/镶嵌), 材料 cl,
// 品名 pm, 厂名 cm or 经销商 jxs.
enum class StockGroup { Table, Material, Product, Maker, Dealer };

// One row per group (g; "gj"/"xql" by table, else the column's value, ""
// where it has none), in order of g: n items, zl gold weight, shz stone
// weight, cb cost, sj the tag prices. Grid definition kStockSummary.
engine::Query stockSummaryQuery(StockGroup group, const Dialect& dialect);

// The age bands of unsold stock on the day `asOf`, counted from the
// purchase date jhsj or, where an item has none, its inspection date jyrq:
// band "1" up to 30 days, "2" 31-90, "3" 91-180, "4" 181-365, "5" more
// than 365, "0" an item with neither date. One row per band present, in
// band order: n items, cb cost, sj tag prices. Grid definition kStockAge.
engine::Query stockAgeQuery(const Date& asOf, const Dialect& dialect);

// The `limit` unsold items longest in stock on `asOf` (items without a date
// left out), oldest first (by the date and time counted from, then zsh):
// lb table, zsh, mc, cl, rq the date counted from,
// ts its age in days, cb cost, sj tag price. Grid definition kSlowItems.
engine::Query slowestItemsQuery(const Date& asOf, int limit, const Dialect& dialect);

// The SQL of an item's cost in `table` ("gj" has no stone), in yuan.
std::string itemCostSql(const std::string& table, const Dialect& dialect);

}  // namespace vandra::reports
