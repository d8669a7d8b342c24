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
std::string itemSelect(const std::string& table, const BoundCondition& unsold, const Dialect& dialect) {
    return "SELECT zsh, jj, zl, fy, xs, zk, jg, sj, sy, mc, pm" + std::string(table == "xql" ? ", shj, shz" : "") +
           " FROM " + table + " WHERE " + unsold.sql + " AND cl = ? ORDER BY zsh" + dialect.lockRowsClause();
}

model::PriceResult newPrices(const std::string& table, Statement& st, const Decimal& price) {
    if (table == "xql")
        return model::inlaidPrice({price, decimalOf(st.text(3)), decimalOf(st.text(12)), decimalOf(st.text(13)),
                                   decimalOf(st.text(4)), decimalOf(st.text(5)), decimalOf(st.text(6))});
    return model::pendantPrice({price, decimalOf(st.text(3)), decimalOf(st.text(4)), decimalOf(st.text(5)),
                                decimalOf(st.text(6))});
}

// The first result that does not fit its column in `table`, or "".
std::string firstMisfit(const std::string& table, const PriceSet& p) {
    const model::Table& t = model::table(table);
    const std::pair<const char*, const NDecimal*> results[] = {{"jj", &p.jj}, {"jg", &p.jg}, {"sj", &p.sj}, {"sy", &p.sy}};
    for (const auto& [name, value] : results)
        if (*value && !model::fitsNumeric(**value, model::kDecimalPrecision, model::scaleOf(*t.column(name))))
            return name;
    return {};
}

// Reads one fetched row into the plan; false when its new prices are refused.
bool addItem(const std::string& table, Statement& st, const Decimal& price, RepricingPlan& plan) {
    RepricedItem item;
    item.lb = table;
    item.zsh = st.text(1).value_or("");
    item.before = {decimalOf(st.text(2)), decimalOf(st.text(7)), decimalOf(st.text(8)), decimalOf(st.text(9))};
    try {
        const model::PriceResult r = newPrices(table, st, price);
        item.after = {price, r.jg, r.sj, r.sy};
        plan.refusedColumn = firstMisfit(table, item.after);
        plan.oldTotal = plan.oldTotal + item.before.sj.value_or(Decimal(0));
        plan.newTotal = plan.newTotal + item.after.sj.value_or(Decimal(0));
    } catch (const DecimalOverflow&) {
        plan.refusedColumn = "jg";
    }
    if (!plan.refusedColumn.empty()) {
        plan.refusedZsh = item.zsh;
        return false;
    }
    item.mc = st.text(10);
    item.pm = st.text(11);
    item.zl = decimalOf(st.text(3));
    if (table == "xql") item.shz = decimalOf(st.text(13));
    plan.items.push_back(std::move(item));
    return true;
}

DbStatus planTable(Transaction& tx, const std::string& table, const MaterialPrice& price, RepricingPlan& plan) {
    const BoundCondition unsold = model::unsoldCondition(table);
    std::vector<ColumnType> types = unsold.types;
    std::vector<Value> params = unsold.params;
    types.push_back(T);
    params.push_back(Value(price.material));
    Statement* st = tx.cached(itemSelect(table, unsold, tx.dialect()));
    if (!st || st->execute(types, params) < 0) return DbStatus::failed(tx.lastError());
    while (st->fetch())
        if (!addItem(table, *st, price.price, plan)) break;
    const bool failed = tx.sqlcode() < 0;
    st->closeCursor();
    return failed ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

DbStatus updateItem(Transaction& tx, const RepricedItem& item) {
    const BoundCondition unsold = model::unsoldCondition(item.lb);
    std::vector<ColumnType> types = {D, D, D, D, T};
    std::vector<Value> params = {toValue(item.after.jj), toValue(item.after.jg), toValue(item.after.sj), toValue(item.after.sy),
                                 Value(item.zsh)};
    types.insert(types.end(), unsold.types.begin(), unsold.types.end());
    params.insert(params.end(), unsold.params.begin(), unsold.params.end());
    Statement* st = tx.cached("UPDATE " + item.lb + " SET jj = ?, jg = ?, sj = ?, sy = ? WHERE zsh = ? AND " + unsold.sql);
    if (!st) return DbStatus::failed(tx.lastError());
    const int rc = st->execute(types, params);
    if (rc < 0) return DbStatus::failed(tx.lastError());
    return st->rowCount() == 1 ? DbStatus::done() : DbStatus::notFound();
}

}  // namespace

DbStatus loadMaterials(Transaction& tx, std::vector<MaterialRow>& rows) {
    rows.clear();
    auto st = tx.prepare("SELECT mc, hl, jj FROM clmc ORDER BY mc");
    if (st->execute() < 0) return DbStatus::failed(tx.lastError());
    while (st->fetch()) rows.push_back({st->text(1).value_or(""), st->text(2), decimalOf(st->text(3))});
    return tx.sqlcode() < 0 ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

bool RepricingPlan::sameAs(const RepricingPlan& other) const {
    if (items.size() != other.items.size() || refusedZsh != other.refusedZsh) return false;
    for (size_t i = 0; i < items.size(); ++i) {
        const RepricedItem &a = items[i], &b = other.items[i];
        if (a.lb != b.lb || a.zsh != b.zsh || !(a.before == b.before) || !(a.after == b.after)) return false;
    }
    return true;
}

DbStatus planRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices, RepricingPlan& plan) {
    plan = {};
    for (const MaterialPrice& price : prices)
        for (const char* table : {"gj", "xql"}) {
            const DbStatus s = planTable(tx, table, price, plan);
            if (!s.ok() || plan.refused()) return s;
        }
    return DbStatus::done();
}

DbStatus storeDayPrices(Transaction& tx, const std::vector<MaterialPrice>& prices) {
    for (const MaterialPrice& p : prices) {
        if (tx.execute("UPDATE clmc SET jj = ? WHERE mc = ?", {D, T}, {Value(p.price), Value(p.material)}) < 0)
            return DbStatus::failed(tx.lastError());
    }
    return DbStatus::done();
}

// The day's prices go first: on a database that serialises writers, that
// first write holds every other workstation off until the unit ends, so the
// items read next stay as read.
DbStatus applyRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices, const RepricingPlan& shown,
                        bool& changedMeanwhile) {
    changedMeanwhile = false;
    DbStatus s = storeDayPrices(tx, prices);
    RepricingPlan now;
    if (s.ok()) s = planRepricing(tx, prices, now);
    if (!s.ok()) return s;
    if (now.refused() || !now.sameAs(shown)) {
        changedMeanwhile = true;
        return DbStatus::notFound();
    }
    for (const RepricedItem& item : now.items) {
        s = updateItem(tx, item);
        if (!s.ok()) {
            changedMeanwhile = s.isNotFound();
            return s;
        }
    }
    return auditRepricing(tx, prices, now.items);
}

}  // namespace vandra::reports
