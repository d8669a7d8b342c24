/*
 * Reprices unsold items from the day's material prices in two steps. planRepricing reads each
 * material's unsold items in gj and xql, computes new prices with the model's pendant or inlaid
 * formula and collects them in a RepricingPlan, stopping at the first item whose results do not
 * fit. applyRepricing then stores the day prices and checks that the database still counts as many
 * unsold items. It updates each item only where every input and old result still equals what the
 * plan read, so a change made meanwhile shows as notFound. An audit entry closes the work in the
 * same unit.
 */
#include "admin/reports/repricing.h"

#include "admin/reports/repricing_audit.h"
#include "model/price.h"
#include "model/sale_state.h"
#include "model/tables.h"

namespace vandra::reports {
namespace {

const auto T = ColumnType::Text, D = ColumnType::Decimal;

NDecimal decimalOf(const std::optional<std::string>& text) { return text ? Decimal::parse(*text) : NDecimal(); }

// The columns read per item: inputs of the formula, the results it replaces
// and what a tag shows; inlaid items add the stone.
std::string itemSelect(const std::string& table, const BoundCondition& unsold) {
    // readItem reads the columns by position in this order, the two stone columns being 12 and 13
    // for xql only; the unsold condition's placeholders come first, the material's last.
    return "SELECT zsh, jj, zl, fy, xs, zk, jg, sj, sy, mc, pm" + std::string(table == "xql" ? ", shj, shz" : "") +
           " FROM " + table + " WHERE " + unsold.sql + " AND cl = ? ORDER BY zsh";
}

model::PriceResult newPrices(const RepricedItem& item, const Decimal& price) {
    // The material's day price is the formula's first input; xql items add the stone columns shj
    // and shz.
    if (item.lb == "xql")
        return model::inlaidPrice({price, item.zl, item.shj, item.shz, item.fy, item.xs, item.zk});
    return model::pendantPrice({price, item.zl, item.fy, item.xs, item.zk});
}

// The first result that does not fit its column in `table`, or "".
std::string firstMisfit(const std::string& table, const PriceSet& p) {
    const model::Table& t = model::table(table);
    // jj is checked too, since the plan sets it to the day price.
    const std::pair<const char*, const NDecimal*> results[] = {{"jj", &p.jj}, {"jg", &p.jg}, {"sj", &p.sj}, {"sy", &p.sy}};
    for (const auto& [name, value] : results)
        if (*value && !model::fitsNumeric(**value, model::kDecimalPrecision, model::scaleOf(*t.column(name))))
            return name;
    return {};
}

// The fetched row as read (each column can be read once).
RepricedItem readItem(const std::string& table, Statement& st, const std::string& material) {
    RepricedItem item;
    item.lb = table;
    item.material = material;
    item.zsh = st.text(1).value_or("");
    item.before.jj = decimalOf(st.text(2));
    item.zl = decimalOf(st.text(3));
    item.fy = decimalOf(st.text(4));
    item.xs = decimalOf(st.text(5));
    item.zk = decimalOf(st.text(6));
    item.before.jg = decimalOf(st.text(7));
    item.before.sj = decimalOf(st.text(8));
    item.before.sy = decimalOf(st.text(9));
    // mc and pm stay optional texts, kept for what a tag shows.
    item.mc = st.text(10);
    item.pm = st.text(11);
    if (table == "xql") {
        item.shj = decimalOf(st.text(12));
        item.shz = decimalOf(st.text(13));
    }
    return item;
}

// Reads one fetched row into the plan; false when its new prices are refused.
bool addItem(const std::string& table, Statement& st, const MaterialPrice& price, RepricingPlan& plan) {
    RepricedItem item = readItem(table, st, price.material);
    try {
        const model::PriceResult r = newPrices(item, price.price);
        item.after = {price.price, r.jg, r.sj, r.sy};
        // The loop over rows stops at the first refusal, so no later item can overwrite a refused
        // column.
        plan.refusedColumn = firstMisfit(table, item.after);
        // The totals add the old and new sj, an empty price counting as 0; an item going from 1200
        // to 1350 adds 1200 to the old total and 1350 to the new.
        plan.oldTotal = plan.oldTotal + item.before.sj.value_or(Decimal(0));
        plan.newTotal = plan.newTotal + item.after.sj.value_or(Decimal(0));
    } catch (const DecimalOverflow&) {
        // An overflow inside the formula is recorded as a refusal on jg, so the plan stops here
        // just as for a result that does not fit.
        plan.refusedColumn = "jg";
    }
    if (!plan.refusedColumn.empty()) {
        plan.refusedZsh = item.zsh;
        return false;
    }
    plan.items.push_back(std::move(item));
    return true;
}

DbStatus planTable(Transaction& tx, const std::string& table, const MaterialPrice& price, RepricingPlan& plan) {
    const BoundCondition unsold = model::unsoldCondition(table);
    std::vector<ColumnType> types = unsold.types;
    std::vector<Value> params = unsold.params;
    // The unsold condition's parameters come first and the material last, matching the
    // placeholders itemSelect writes.
    types.push_back(T);
    params.push_back(Value(price.material));
    Statement* st = tx.cached(itemSelect(table, unsold));
    if (!st || st->execute(types, params) < 0) return DbStatus::failed(tx.lastError());
    while (st->fetch())
        if (!addItem(table, *st, price, plan)) break;
    // A loop ended by a refusal is not a database error: the status is done and plan.refused()
    // tells the caller.
    const bool failed = tx.sqlcode() < 0;
    st->closeCursor();
    return failed ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

// The item's columns the update is located by, with the values the preview
// read: any change since then leaves the item unmatched.
std::vector<std::pair<const char*, const NDecimal*>> readValues(const RepricedItem& item) {
    // Every input of the formula and every result it replaces is compared, so an edit to any of
    // them between preview and apply leaves the row unmatched.
    std::vector<std::pair<const char*, const NDecimal*>> v = {
        {"jj", &item.before.jj}, {"jg", &item.before.jg}, {"sj", &item.before.sj}, {"sy", &item.before.sy},
        {"zl", &item.zl},        {"fy", &item.fy},        {"xs", &item.xs},        {"zk", &item.zk}};
    if (item.lb == "xql") v.insert(v.end(), {{"shj", &item.shj}, {"shz", &item.shz}});
    return v;
}

DbStatus updateItem(Transaction& tx, const RepricedItem& item) {
    const BoundCondition unsold = model::unsoldCondition(item.lb);
    std::vector<ColumnType> types = {D, D, D, D, T, T};
    std::vector<Value> params = {toValue(item.after.jj), toValue(item.after.jg), toValue(item.after.sj), toValue(item.after.sy),
                                 Value(item.zsh),        Value(item.material)};
    std::string sql = "UPDATE " + item.lb + " SET jj = ?, jg = ?, sj = ?, sy = ? WHERE zsh = ? AND cl = ?";
    for (const auto& [column, value] : readValues(item)) {
        // The dialect builds each comparison, one Decimal parameter per column, appended after zsh
        // and material in the same order as the SQL text.
        sql += " AND " + tx.dialect().sameAsParameter(column, D);
        types.push_back(D);
        params.push_back(toValue(*value));
    }
    sql += " AND " + unsold.sql;
    types.insert(types.end(), unsold.types.begin(), unsold.types.end());
    params.insert(params.end(), unsold.params.begin(), unsold.params.end());
    Statement* st = tx.cached(sql);
    if (!st) return DbStatus::failed(tx.lastError());
    if (st->execute(types, params) < 0) return DbStatus::failed(tx.lastError());
    // Exactly one row must change; zero means the item was sold or edited since the preview, which
    // applyRepricing reports as changed meanwhile.
    return st->rowCount() == 1 ? DbStatus::done() : DbStatus::notFound();
}

// The unsold items of the materials now, counted by the database.
DbStatus countItems(Transaction& tx, const std::vector<MaterialPrice>& prices, size_t& count) {
    count = 0;
    for (const char* table : {"gj", "xql"}) {
        const BoundCondition unsold = model::unsoldCondition(table);
        Statement* st = tx.cached(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + unsold.sql + " AND cl = ?");
        if (!st) return DbStatus::failed(tx.lastError());
        // One statement per table is executed once for each material, its cursor closed before the
        // next run.
        for (const MaterialPrice& p : prices) {
            std::vector<ColumnType> types = unsold.types;
            std::vector<Value> params = unsold.params;
            types.push_back(T);
            params.push_back(Value(p.material));
            if (st->execute(types, params) < 0 || !st->fetch()) return DbStatus::failed(tx.lastError());
            // The count text is parsed as an unsigned integer and added up; two materials with 3
            // and 2 items in gj and 1 in xql give 6.
            count += size_t(std::stoull(st->text(1).value_or("0")));
            st->closeCursor();
        }
    }
    return DbStatus::done();
}

}  // namespace

DbStatus loadMaterials(Transaction& tx, std::vector<MaterialRow>& rows) {
    rows.clear();
    auto st = tx.prepare("SELECT mc, hl, jj FROM clmc ORDER BY mc");
    if (st->execute() < 0) return DbStatus::failed(tx.lastError());
    while (st->fetch()) rows.push_back({st->text(1).value_or(""), st->text(2), decimalOf(st->text(3))});
    return tx.sqlcode() < 0 ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

DbStatus planRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices, RepricingPlan& plan) {
    // The plan is reset first, so nothing from an earlier preview survives, not even its totals.
    plan = {};
    for (const MaterialPrice& price : prices)
        for (const char* table : {"gj", "xql"}) {
            const DbStatus s = planTable(tx, table, price, plan);
            // A refusal returns the done status with plan.refused() set, and no later material or
            // table is read.
            if (!s.ok() || plan.refused()) return s;
        }
    return DbStatus::done();
}

DbStatus storeDayPrices(Transaction& tx, const std::vector<MaterialPrice>& prices) {
    for (const MaterialPrice& p : prices) {
        // Prices are stored one material at a time; a failure returns at once, leaving the earlier
        // updates to the caller's unit of work.
        if (tx.execute("UPDATE clmc SET jj = ? WHERE mc = ?", {D, T}, {Value(p.price), Value(p.material)}) < 0)
            return DbStatus::failed(tx.lastError());
    }
    return DbStatus::done();
}

// The day's prices go first: on a database that serialises writers, that
// first write holds every other workstation off until the unit ends, so the
// count and the items stay as they are found.
DbStatus applyRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices, const RepricingPlan& shown,
                        bool& changedMeanwhile) {
    changedMeanwhile = false;
    // A refused plan is never applied; the refused certificate number goes into the message.
    if (shown.refused()) return DbStatus::failed("repricing refused for " + shown.refusedZsh);
    DbStatus s = storeDayPrices(tx, prices);
    size_t now = 0;
    if (s.ok()) s = countItems(tx, prices, now);
    if (!s.ok()) return s;
    // A different count means items were added, sold or given another material since the preview.
    // Nothing is repriced then, though the day prices are already written in this unit, and
    // changedMeanwhile tells this case apart from a failure.
    if (now != shown.items.size()) {
        changedMeanwhile = true;
        return DbStatus::notFound();
    }
    for (const RepricedItem& item : shown.items) {
        s = updateItem(tx, item);
        if (!s.ok()) {
            // Only a notFound from an item counts as a change made meanwhile; any other failure is
            // a database error.
            changedMeanwhile = s.isNotFound();
            return s;
        }
    }
    // The audit is written in the same unit, only after every item has been updated.
    return auditRepricing(tx, prices, shown.items);
}

}  // namespace vandra::reports
