#include "admin/reports/stock_reports.h"

#include "model/sale_state.h"

namespace vandra::reports {
namespace {

const char* const kItemTables[] = {"gj", "xql"};

// The grouped column's value, "" where it has none, so that NULL and blank
// make one group.
std::string groupKey(StockGroup group, const std::string& table) {
    switch (group) {
        case StockGroup::Table: return "'" + table + "'";
        case StockGroup::Material: return "COALESCE(cl, '')";
        case StockGroup::Product: return "COALESCE(pm, '')";
        case StockGroup::Maker: return "COALESCE(cm, '')";
        case StockGroup::Dealer: break;
    }
    return "COALESCE(jxs, '')";
}

std::string stoneWeight(const std::string& table) { return table == "xql" ? "shz" : "0"; }

// The date an item's age counts from.
const char* const kStockedSince = "COALESCE(jhsj, jyrq)";

// Appends the unsold condition's parameters of one table part.
void addUnsoldParams(engine::Query& q, const BoundCondition& unsold) {
    q.types.insert(q.types.end(), unsold.types.begin(), unsold.types.end());
    q.params.insert(q.params.end(), unsold.params.begin(), unsold.params.end());
}

}  // namespace

std::string itemCostSql(const std::string& table) {
    std::string cost = "ROUND(COALESCE(jj, 0) * COALESCE(zl, 0), 2)";
    if (table == "xql") cost += " + ROUND(COALESCE(shj, 0) * COALESCE(shz, 0), 2)";
    return cost;
}

// Each table is summed on its own and the two parts added per group.
engine::Query stockSummaryQuery(StockGroup group, const Dialect&) {
    engine::Query q;
    std::string parts;
    for (const char* table : kItemTables) {
        const BoundCondition unsold = model::unsoldCondition(table);
        const std::string key = groupKey(group, table);
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT " + key + " AS g, COUNT(*) AS n, SUM(zl) AS zl, SUM(" +
                 stoneWeight(table) + ") AS shz, SUM(" + itemCostSql(table) + ") AS cb, SUM(sj) AS sj FROM " + table +
                 " WHERE " + unsold.sql;
        // A table is one group: a constant is no grouping key to every database.
        if (group != StockGroup::Table) parts += " GROUP BY " + key;
        addUnsoldParams(q, unsold);
    }
    q.sql = "SELECT g, SUM(n), COALESCE(SUM(zl), 0), COALESCE(SUM(shz), 0), COALESCE(SUM(cb), 0), COALESCE(SUM(sj), 0) FROM (" +
            parts + ") s GROUP BY g HAVING SUM(n) > 0 ORDER BY g";
    return q;
}

engine::Query stockAgeQuery(const Date& asOf, const Dialect& dialect) {
    engine::Query q;
    std::string parts;
    for (const char* table : kItemTables) {
        const BoundCondition unsold = model::unsoldCondition(table);
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT " +
                 dialect.daysBetween(kStockedSince, "?") + " AS d, " + itemCostSql(table) + " AS cb, sj FROM " + table +
                 " WHERE " + unsold.sql;
        q.types.push_back(ColumnType::DateTime);
        q.params.push_back(Value(*dateTimeOf(asOf, Time{0, 0, 0})));
        addUnsoldParams(q, unsold);
    }
    const std::string band =
        "CASE WHEN d IS NULL THEN '0' WHEN d <= 30 THEN '1' WHEN d <= 90 THEN '2' WHEN d <= 180 THEN '3' "
        "WHEN d <= 365 THEN '4' ELSE '5' END";
    q.sql = "SELECT b, COUNT(*), COALESCE(SUM(cb), 0), COALESCE(SUM(sj), 0) FROM (SELECT " + band +
            " AS b, cb, sj FROM (" + parts + ") a) s GROUP BY b ORDER BY b";
    return q;
}

// The oldest of each table, then the oldest of both.
engine::Query slowestItemsQuery(const Date& asOf, int limit, const Dialect& dialect) {
    engine::Query q;
    const std::string top = " ORDER BY ts DESC, zsh LIMIT " + std::to_string(limit);
    std::string parts;
    for (const char* table : kItemTables) {
        const BoundCondition unsold = model::unsoldCondition(table);
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT * FROM (SELECT '" + table +
                 "' AS lb, zsh, mc, cl, " + kStockedSince + " AS rq, " + dialect.daysBetween(kStockedSince, "?") +
                 " AS ts, " + itemCostSql(table) + " AS cb, sj FROM " + table + " WHERE " + unsold.sql + " AND " +
                 kStockedSince + " IS NOT NULL" + top + ") " + table + "_oldest";
        q.types.push_back(ColumnType::DateTime);
        q.params.push_back(Value(*dateTimeOf(asOf, Time{0, 0, 0})));
        addUnsoldParams(q, unsold);
    }
    q.sql = "SELECT lb, zsh, mc, cl, rq, ts, cb, sj FROM (" + parts + ") s" + top;
    return q;
}

}  // namespace vandra::reports
