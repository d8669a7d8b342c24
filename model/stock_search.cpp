/*
 * Builds the stock search as one statement: two SELECT branches, one per item table, joined by
 * UNION ALL. Each branch appends its conditions' types and values to the shared query as its text
 * is built. The gj branch is built first, so the parameters follow the order of the placeholders
 * in the joined text.
 */
#include "model/stock_search.h"

#include "model/sale_state.h"
#include "runtime/db/dialect.h"

namespace vandra::model {
namespace {

// One table's branch of the query: its rows that meet the criteria, with
// whether the other table holds the same certificate number.
std::string branch(const char* table, const char* nameColumn, const char* other, const SearchCriteria& c,
                   const Dialect& dialect, engine::Query& q) {
    const std::string t = table;
    // The first column is the table's name as a literal, so each row tells which table it came
    // from. The last is '1' when the other table holds the same zsh, otherwise '0'.
    std::string sql = "SELECT '" + t + "', " + t + ".zsh, " + t + "." + nameColumn + ", " + t + ".pm, " + t +
                      ".cl, " + t + ".zl, " + t + ".jj, " + t + ".jg, " + t + ".sj, " + t + ".sc, " + t +
                      ".jyrq, CASE WHEN EXISTS (SELECT 1 FROM " + other + " WHERE " + other + ".zsh = " + t +
                      ".zsh) THEN '1' ELSE '0' END FROM " + t;
    std::vector<std::string> where;
    // Appending each condition's types and values in the order its text is added keeps q.types and
    // q.params lined up with the ? marks.
    auto add = [&](const BoundCondition& b) {
        where.push_back(b.sql);
        q.types.insert(q.types.end(), b.types.begin(), b.types.end());
        q.params.insert(q.params.end(), b.params.begin(), b.params.end());
    };
    auto compare = [&](const std::string& col, const char* op, ColumnType type, const Value& v) {
        // The column and the placeholder both pass through dialect.comparable with one type, so
        // both sides are compared in the same form.
        add({dialect.comparable(col, type) + " " + op + " " + dialect.comparable("?", type), {type}, {v}});
    };
    if (!c.certificate.empty()) {
        if (c.startsWith) add(dialect.startsWith(t + ".zsh", c.certificate));
        else compare(t + ".zsh", "=", ColumnType::Text, c.certificate);
    }
    if (c.from) compare(t + ".jyrq", ">=", ColumnType::DateTime, *c.from);
    if (c.to) compare(t + ".jyrq", "<=", ColumnType::DateTime, *c.to);
    if (c.sale == SaleState::Unsold) add(unsoldCondition(t));
    if (c.sale == SaleState::Sold) add(soldCondition(t));
    if (!c.name.empty()) add(dialect.containsIgnoringCase(t + "." + nameColumn, c.name));
    // The first condition gets WHERE and each later one gets AND; with no criteria the branch
    // returns every row of its table.
    for (size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
    return sql;
}

}  // namespace

engine::Query searchQuery(const SearchCriteria& criteria, const Dialect& dialect) {
    engine::Query q;
    const std::string pendants = branch("gj", "mc", "xql", criteria, dialect, q);
    const std::string inlaid = branch("xql", "bsmc", "gj", criteria, dialect, q);
    q.sql = pendants + " UNION ALL " + inlaid;
    q.fewRows = !criteria.certificate.empty() && !criteria.startsWith;  // one number: an item in each table at most
    return q;
}

}  // namespace vandra::model
