/*
 * Keeps one sold/unsold rule in two forms: SQL conditions on table.sc that bind the unsold text as
 * their one parameter, and isUnsold for a state already read. soldAmong reuses soldCondition's SQL
 * and parameter after a fixed list of certificate-number placeholders, and runs it chunk by chunk
 * in the caller's transaction.
 */
#include "model/sale_state.h"

#include <algorithm>

namespace vandra::model {
namespace {

std::string column(const std::string& table) { return table + ".sc"; }

// Spaces removed from both ends, as SQL's TRIM does.
std::string trimmed(const std::string& s) {
    // Only the space character is stripped; an all-space value becomes empty, so isUnsold counts
    // it unsold.
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Numbers asked per statement: one statement text for every chunk (the last
// is padded with its own last number), so it is prepared once per connection.
constexpr size_t kChunk = 200;

std::string soldAmongSql(const std::string& table) {
    const BoundCondition sold = soldCondition(table);
    std::string marks = "?";
    for (size_t i = 1; i < kChunk; ++i) marks += ", ?";
    return "SELECT zsh FROM " + table + " WHERE zsh IN (" + marks + ") AND " + sold.sql;
}

}  // namespace

BoundCondition unsoldCondition(const std::string& table) {
    const std::string sc = column(table);
    return {"(" + sc + " IS NULL OR TRIM(" + sc + ") = '' OR TRIM(" + sc + ") = ?)", {ColumnType::Text}, {kUnsold}};
}

BoundCondition soldCondition(const std::string& table) {
    const std::string sc = column(table);
    return {"(" + sc + " IS NOT NULL AND TRIM(" + sc + ") <> '' AND TRIM(" + sc + ") <> ?)", {ColumnType::Text},
            {kUnsold}};
}

bool isUnsold(const std::optional<std::string>& sc) {
    if (!sc) return true;
    const std::string state = trimmed(*sc);
    return state.empty() || state == kUnsold;
}

DbStatus soldAmong(Transaction& tx, const std::string& table, const std::vector<std::string>& zsh,
                   std::vector<std::string>& sold) {
    sold.clear();
    const BoundCondition condition = soldCondition(table);
    std::vector<ColumnType> types(kChunk, ColumnType::Text);
    types.insert(types.end(), condition.types.begin(), condition.types.end());
    // With no numbers nothing is prepared and the loop never runs, so an empty input returns done
    // with an empty list.
    Statement* st = zsh.empty() ? nullptr : tx.cached(soldAmongSql(table));
    if (!zsh.empty() && !st) return DbStatus::failed(tx.lastError());
    for (size_t first = 0; first < zsh.size(); first += kChunk) {
        std::vector<Value> params;
        // Example: 450 numbers run three chunks, from 0, 200 and 400; the last fills places 450 to
        // 599 with zsh[449].
        for (size_t i = first; i < first + kChunk; ++i) params.emplace_back(zsh[std::min(i, zsh.size() - 1)]);
        params.insert(params.end(), condition.params.begin(), condition.params.end());
        if (st->execute(types, params) < 0) return DbStatus::failed(tx.lastError());
        while (st->fetch())
            if (auto number = st->text(1)) sold.push_back(*number);
        st->closeCursor();
        if (tx.sqlcode() < 0) return DbStatus::failed(tx.lastError());
    }
    // Sorting and unique drop the repeats that come from padding or from numbers repeated in the
    // input.
    std::sort(sold.begin(), sold.end());
    sold.erase(std::unique(sold.begin(), sold.end()), sold.end());
    return DbStatus::done();
}

}  // namespace vandra::model
