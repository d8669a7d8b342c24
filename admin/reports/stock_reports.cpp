#include "admin/reports/stock_reports.h"

#include <chrono>

#include "model/sale_state.h"
#include "model/tables.h"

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

const auto DT = ColumnType::DateTime;

// Appends the unsold condition's parameters of one table part.
void addUnsoldParams(engine::Query& q, const BoundCondition& unsold) {
    q.types.insert(q.types.end(), unsold.types.begin(), unsold.types.end());
    q.params.insert(q.params.end(), unsold.params.begin(), unsold.params.end());
}

// An item's cost in whole fen: sums of it are exact on every database.
std::string costInFen(const std::string& table, const Dialect& dialect) {
    std::string cost = dialect.productInHundredths("COALESCE(jj, 0)", "COALESCE(zl, 0)");
    if (table == "xql") cost += " + " + dialect.productInHundredths("COALESCE(shj, 0)", "COALESCE(shz, 0)");
    return cost;
}

std::string yuan(const std::string& fen) { return "ROUND(" + fen + " / 100.0, 2)"; }

// The age bands: the first day of each (`asOf` less its longest age in
// days), newest first. An item is in the first band whose first day is on
// or before its date; one without a date is in band 0.
struct AgeBand {
    const char* band;
    int longest;  // days; 0: no limit
};
const AgeBand kBands[] = {{"1", 30}, {"2", 90}, {"3", 180}, {"4", 365}, {"5", 0}};

Value firstDayOf(const Date& asOf, int daysBack) {
    using namespace std::chrono;
    const year_month_day d{sys_days{year{asOf.year} / month{unsigned(asOf.month)} / day{unsigned(asOf.day)}} -
                           days{daysBack}};
    return Value(DateTime(Date{int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))}, Time{0, 0, 0}));
}

// The stocked-since date as the dialect compares it (the form its index holds).
std::string stockedSince(const Dialect& dialect) { return dialect.comparable(model::kStockedSince, DT); }

// A condition on the stocked-since date with its bound day.
std::string onOrAfter(const Dialect& dialect, engine::Query& q, const Value& day, const char* op = " >= ") {
    q.types.push_back(DT);
    q.params.push_back(day);
    return stockedSince(dialect) + op + dialect.comparable("?", DT);
}

// One part per table and band, each a range of the stocked-since index
// summed on its own: no grouping of every row.
std::string agePartsByRange(const Date& asOf, const Dialect& dialect, engine::Query& q) {
    std::string parts;
    for (const char* table : kItemTables) {
        const std::string sums = " AS b, COUNT(*) AS n, SUM(" + costInFen(table, dialect) + ") AS cb, SUM(sj) AS sj FROM " +
                                 table + " WHERE ";
        for (int b = 0; b <= 5; ++b) {
            const BoundCondition unsold = model::unsoldCondition(table);
            parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT '" + std::to_string(b) + "'" + sums +
                     unsold.sql + " AND ";
            addUnsoldParams(q, unsold);
            if (b == 0) {
                parts += stockedSince(dialect) + " IS NULL";
                continue;
            }
            const AgeBand& band = kBands[b - 1];
            if (band.longest) parts += onOrAfter(dialect, q, firstDayOf(asOf, band.longest));
            if (band.longest && b > 1) parts += " AND ";
            if (b > 1) parts += onOrAfter(dialect, q, firstDayOf(asOf, kBands[b - 2].longest), " < ");
        }
    }
    return parts;
}

// One part per table, its rows grouped by band.
std::string agePartsByGroup(const Date& asOf, const Dialect& dialect, engine::Query& q) {
    std::string parts;
    for (const char* table : kItemTables) {
        std::string band = "CASE WHEN " + stockedSince(dialect) + " IS NULL THEN '0'";
        for (const AgeBand& b : kBands)
            band += b.longest ? " WHEN " + onOrAfter(dialect, q, firstDayOf(asOf, b.longest)) + " THEN '" + b.band + "'"
                              : std::string(" ELSE '") + b.band + "' END";
        const BoundCondition unsold = model::unsoldCondition(table);
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT b, COUNT(*) AS n, SUM(cb) AS cb, SUM(sj) AS sj FROM (SELECT " +
                 band + " AS b, " + costInFen(table, dialect) + " AS cb, sj FROM " + table + " WHERE " + unsold.sql +
                 ") " + table + "_bands GROUP BY b";
        addUnsoldParams(q, unsold);
    }
    return parts;
}

}  // namespace

std::string itemCostSql(const std::string& table, const Dialect& dialect) { return yuan("(" + costInFen(table, dialect) + ")"); }

// Each table is summed on its own and the two parts added per group.
engine::Query stockSummaryQuery(StockGroup group, const Dialect& dialect) {
    engine::Query q;
    q.fewRows = true;
    std::string parts;
    for (const char* table : kItemTables) {
        const BoundCondition unsold = model::unsoldCondition(table);
        const std::string key = groupKey(group, table);
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT " + key + " AS g, COUNT(*) AS n, SUM(zl) AS zl, SUM(" +
                 stoneWeight(table) + ") AS shz, SUM(" + costInFen(table, dialect) + ") AS cb, SUM(sj) AS sj FROM " + table +
                 " WHERE " + unsold.sql;
        // A table is one group: a constant is no grouping key to every database.
        if (group != StockGroup::Table) parts += " GROUP BY " + key;
        addUnsoldParams(q, unsold);
    }
    q.sql = "SELECT g, SUM(n), COALESCE(SUM(zl), 0), COALESCE(SUM(shz), 0), " + yuan("COALESCE(SUM(cb), 0)") +
            ", COALESCE(SUM(sj), 0) FROM (" + parts + ") s GROUP BY g HAVING SUM(n) > 0 ORDER BY g";
    return q;
}

engine::Query stockAgeQuery(const Date& asOf, const Dialect& dialect) {
    engine::Query q;
    q.fewRows = true;
    const std::string parts =
        dialect.groupsBySorting() ? agePartsByRange(asOf, dialect, q) : agePartsByGroup(asOf, dialect, q);
    q.sql = "SELECT b, SUM(n), " + yuan("COALESCE(SUM(cb), 0)") + ", COALESCE(SUM(sj), 0) FROM (" + parts +
            ") s GROUP BY b HAVING SUM(n) > 0 ORDER BY b";
    return q;
}

// The oldest of each table, then the oldest of both: each table's read in
// the order of the stocked-since index, from its start.
engine::Query slowestItemsQuery(const Date& asOf, int limit, const Dialect& dialect) {
    engine::Query q;
    q.fewRows = true;
    const std::string top = " LIMIT " + std::to_string(limit);
    std::string parts;
    for (const char* table : kItemTables) {
        const BoundCondition unsold = model::unsoldCondition(table);
        q.types.push_back(DT);
        q.params.push_back(Value(*dateTimeOf(asOf, Time{0, 0, 0})));
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT * FROM (SELECT '" + table +
                 "' AS lb, zsh, mc, cl, " + model::kStockedSince + " AS rq, " + stockedSince(dialect) + " AS rk, " +
                 dialect.daysBetween(model::kStockedSince, "?") + " AS ts, " + itemCostSql(table, dialect) +
                 " AS cb, sj FROM " + table + " WHERE " + unsold.sql + " AND " + stockedSince(dialect) +
                 " IS NOT NULL ORDER BY " + stockedSince(dialect) + ", zsh" + top + ") " + table + "_oldest";
        addUnsoldParams(q, unsold);
    }
    q.sql = "SELECT lb, zsh, mc, cl, rq, ts, cb, sj FROM (" + parts + ") s ORDER BY rk, zsh" + top;
    return q;
}

}  // namespace vandra::reports
