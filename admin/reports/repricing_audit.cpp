/*
 * Builds the audit rows of one repricing and hands them to admin::audit in a single call. First
 * comes one code-table row per day's price, carrying the new jj with no old value. Then comes one
 * price-change row per repriced item, listing only those of jj, jg, sj and sy whose before and
 * after values differ.
 */
#include "admin/reports/repricing_audit.h"

#include "admin/audit.h"

namespace vandra::reports {
namespace {

std::optional<std::string> text(const NDecimal& d) { return d ? std::optional(d->toPlainString()) : std::nullopt; }

// The columns of one item the repricing changed, old and new.
admin::AuditEntry itemEntry(const RepricedItem& item) {
    admin::AuditEntry e{admin::kPriceChange, item.lb, item.zsh, {}, "今日金价重新定价", std::nullopt};
    const std::pair<const char*, NDecimal PriceSet::*> columns[] = {
        {"jj", &PriceSet::jj}, {"jg", &PriceSet::jg}, {"sj", &PriceSet::sj}, {"sy", &PriceSet::sy}};
    // An item whose four prices all compare equal still gets a row, with an empty change list.
    for (const auto& [column, member] : columns)
        if (item.before.*member != item.after.*member)
            e.changes.push_back({column, text(item.before.*member), text(item.after.*member)});
    return e;
}

}  // namespace

DbStatus auditRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices,
                        const std::vector<RepricedItem>& items) {
    std::vector<admin::AuditEntry> entries;
    for (const MaterialPrice& p : prices)
        entries.push_back({admin::kCodeTableChange, "clmc", p.material, {{"jj", std::nullopt, p.price.toPlainString()}},
                           "今日金价", std::nullopt});
    for (const RepricedItem& item : items) entries.push_back(itemEntry(item));
    return admin::audit(tx, entries);
}

}  // namespace vandra::reports
