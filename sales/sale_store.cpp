/*
 * Stores and reads back sales and returns inside the caller's transaction. recordSale and
 * recordReturn first take a day-scoped number from the djxh counter, then flip each item's sold
 * state with guarded UPDATEs that report whether exactly one row changed, write header and line
 * rows, and end with audit entries. A failed step or a refused item returns at once, and nothing
 * done so far is undone here. findItems, loadSale and findOpenSaleOf only read; loadSale also
 * tells which lines already have a return row.
 */
#include "sales/sale_store.h"

#include "runtime/db/read_rows.h"
#include "admin/audit.h"
#include "model/sale_state.h"
#include "model/price.h"

namespace vandra::sales {
namespace {

const ColumnType T = ColumnType::Text, D = ColumnType::Decimal, DT = ColumnType::DateTime;

DbStatus failed(Transaction& tx) { return DbStatus::failed(tx.lastError()); }

// Missing text gives a null decimal; otherwise whatever Decimal::parse yields.
NDecimal decimalOf(const std::optional<std::string>& text) { return text ? Decimal::parse(*text) : NDecimal(); }
Value valueOf(const NDecimal& d) { return d ? Value(*d) : Value(); }


// An UPDATE expected to change exactly one row: `changed` tells whether it did.
DbStatus updateOne(Transaction& tx, const std::string& sql, const std::vector<ColumnType>& types,
                   const std::vector<Value>& params, bool& changed) {
    Statement* st = tx.cached(sql);
    // A statement that cannot be prepared is treated like a failed execute.
    const int rc = st ? st->execute(types, params) : -1;
    if (rc < 0) return failed(tx);
    // A statement matching no row, or more than one, still counts as done with changed false; only
    // a failed execute is an error.
    changed = rc == 0 && st->rowCount() == 1;
    return DbStatus::done();
}

std::string dayOf(const DateTime& at) {
    const std::string d = at.date.toString();  // yyyy-mm-dd
    // Drops the two dashes, leaving the eight digits yyyymmdd that key the counter and sit inside
    // the number.
    return d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2);
}

// The next number of a kind for the day, kept in djxh and counted up in the
// caller's unit: the row stays locked until it ends, so two workstations
// never get the same number, and a number given out in a unit that rolls
// back was never seen. The counter is the unit's first write (SQLite then
// waits for the write lock before it reads anything).
DbStatus nextNumber(Transaction& tx, const std::string& kind, const DateTime& at, std::string& number) {
    const std::string day = dayOf(at);
    bool counted = false;
    const std::string bump = "UPDATE djxh SET xh = xh + 1 WHERE lx = ? AND rq = ?";
    // Counting up comes first; when the day's row already exists this is the only write.
    DbStatus s = updateOne(tx, bump, {T, T}, {Value(kind), Value(day)}, counted);
    if (s.ok() && !counted) {
        // The day's first number. Another workstation starting the day at the
        // same moment makes this insert a duplicate; its counter then exists.
        if (tx.execute("INSERT INTO djxh (lx, rq, xh) VALUES (?, ?, ?)", {T, T, D},
                       {Value(kind), Value(day), Value(Decimal(1))}) < 0) {
            // Any error other than a duplicate key fails; after a duplicate, the other
            // workstation's row is counted up instead of starting at 1.
            if (!tx.dialect().isDuplicateKey(tx.lastError())) return failed(tx);
            s = updateOne(tx, bump, {T, T}, {Value(kind), Value(day)}, counted);
            if (s.ok() && !counted) return DbStatus::failed("no counter row for " + kind + day);
        }
    }
    if (!s.ok()) return s;
    Rows rows;
    s = readRows(tx, "SELECT xh FROM djxh WHERE lx = ? AND rq = ?", {T, T}, {Value(kind), Value(day)}, rows);
    if (!s.ok()) return s;
    // Read back in the same unit, so it sees this unit's own increment or insert.
    const NDecimal n = rows.empty() ? NDecimal() : decimalOf(rows[0][0]);
    if (!n) return DbStatus::failed("no counter row for " + kind + day);
    std::string seq = n->round(0).toPlainString();
    // Zero-pads to at least four digits: counter 7 yields the kind, the eight-digit day, "-" and
    // "0007"; 12345 stays five digits.
    if (seq.size() < 4) seq.insert(0, 4 - seq.size(), '0');
    number = kind + day + "-" + seq;
    return DbStatus::done();
}

// Both item tables in one statement (one round trip per scan), pendants first.
const std::string kFindItems =
    "SELECT 'gj', zsh, COALESCE(pm, mc), zl, NULL, sj, sc, jj, NULL FROM gj WHERE zsh = ? UNION ALL "
    "SELECT 'xql', zsh, COALESCE(pm, bsmc, mc), zl, shz, sj, sc, jj, shj FROM xql WHERE zsh = ? ORDER BY 1";

// Marks one item sold, if it is still unsold.
DbStatus markSold(Transaction& tx, const SaleLine& line, const DateTime& at, bool& changed) {
    // line.lb is placed into the statement as the table name; the condition's SQL must hold
    // exactly one placeholder, since only its first type and parameter are bound.
    const BoundCondition unsold = model::unsoldCondition(line.lb);
    return updateOne(tx, "UPDATE " + line.lb + " SET sc = ?, scsj = ? WHERE zsh = ? AND " + unsold.sql,
                     {T, DT, T, unsold.types[0]}, {Value(model::kSold), Value(at), Value(line.zsh), unsold.params[0]},
                     changed);
}

// Puts one item back to unsold, if it is still sold.
DbStatus markUnsold(Transaction& tx, const SaleLine& line, bool& changed) {
    const BoundCondition sold = model::soldCondition(line.lb);
    // Clears scsj and binds only the condition's first parameter, as markSold does.
    return updateOne(tx, "UPDATE " + line.lb + " SET sc = ?, scsj = NULL WHERE zsh = ? AND " + sold.sql,
                     {T, T, sold.types[0]}, {Value(model::kUnsold), Value(line.zsh), sold.params[0]}, changed);
}

DbStatus storeHeader(Transaction& tx, const Sale& sale) {
    const Payment& p = sale.payment;
    if (tx.execute("INSERT INTO xsd (djh, xssj, gzz, fkfs, xj, yhk, wx, zfb, zje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {T, DT, T, T, D, D, D, D, D},
                   {Value(sale.djh), Value(sale.at), Value(sale.workstation), Value(p.method), Value(p.cash),
                    Value(p.card), Value(p.wechat), Value(p.alipay), Value(sale.total)}) < 0)
        return failed(tx);
    return DbStatus::done();
}

// The lines go a few dozen to one INSERT: fewer round trips, and well
// within any database's number of parameters per statement.
constexpr size_t kLinesPerInsert = 50;

DbStatus storeLines(Transaction& tx, const std::string& djh, const std::vector<SaleLine>& lines) {
    // Example: 120 lines make three statements of 50, 50 and 20 rows, at most 500 bound values
    // each; no lines, no statement.
    for (size_t first = 0; first < lines.size(); first += kLinesPerInsert) {
        std::string sql = "INSERT INTO xsmx (djh, xh, lb, zsh, mc, zl, shz, bj, cjj, cb) VALUES ";
        std::vector<ColumnType> types;
        std::vector<Value> params;
        for (size_t i = first; i < lines.size() && i < first + kLinesPerInsert; ++i) {
            const SaleLine& l = lines[i];
            sql += std::string(i == first ? "" : ", ") + "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
            types.insert(types.end(), {T, D, T, T, T, D, D, D, D, D});
            params.insert(params.end(), {Value(djh), Value(Decimal(l.xh)), Value(l.lb), Value(l.zsh), Value(l.name),
                                         valueOf(l.zl), valueOf(l.shz), valueOf(l.bj), Value(l.cjj), Value(l.cb)});
        }
        if (tx.execute(sql, types, params) < 0) return failed(tx);
    }
    return DbStatus::done();
}

// The audit row of an item sold or taken back: its tag price and the price
// agreed, with the sale's (or the return's) number.
admin::AuditEntry lineEntry(const std::string& action, const std::string& number, const SaleLine& line) {
    // The single change is to cjj: from bj, or null when bj is absent, to cjj, both as plain
    // decimal strings; note carries the document number.
    return {.action = action,
            .table = line.lb,
            .key = line.zsh,
            .changes = {{"cjj", line.bj ? std::optional(line.bj->toPlainString()) : std::nullopt,
                         line.cjj.toPlainString()}},
            .note = number};
}

}  // namespace

DbStatus findItems(Transaction& tx, const std::string& zsh, std::vector<FoundItem>& found) {
    found.clear();
    Rows rows;
    // Whatever rows came back are converted even when the read failed; the caller gets the status
    // as is.
    const DbStatus s = readRows(tx, kFindItems, {T, T}, {Value(zsh), Value(zsh)}, rows);
    for (const auto& r : rows)
        found.push_back({r[0].value_or(""), r[1].value_or(""), r[2].value_or(""), decimalOf(r[3]), decimalOf(r[4]),
                         decimalOf(r[5]),
                         model::itemCost(decimalOf(r[7]), decimalOf(r[3]), decimalOf(r[8]), decimalOf(r[4])),
                         model::isUnsold(r[6])});
    return s;
}

DbStatus recordSale(Transaction& tx, Sale& sale, std::string& soldElsewhere) {
    soldElsewhere.clear();
    // The time is taken here, not from the caller, and serves the number's day, every item's scsj
    // and the header.
    sale.at = DateTime::now();
    // The total stored is summed from the lines below, whatever the caller had set.
    sale.total = 0;
    DbStatus s = nextNumber(tx, "XS", sale.at, sale.djh);
    for (size_t i = 0; s.ok() && i < sale.lines.size(); ++i) {
        SaleLine& line = sale.lines[i];
        // Lines are renumbered 1 to n in vector order; storeLines writes these numbers and returns
        // name lines by them.
        line.xh = int(i) + 1;
        sale.total = sale.total + line.cjj;
        bool changed = false;
        s = markSold(tx, line, sale.at, changed);
        // An item already sold, or absent from its table, stops the sale: its zsh goes to
        // soldElsewhere, the result is notFound, and items marked before it stay marked in this
        // unit.
        if (s.ok() && !changed) {
            soldElsewhere = line.zsh;
            return DbStatus::notFound();
        }
    }
    if (s.ok()) s = storeHeader(tx, sale);
    if (s.ok()) s = storeLines(tx, sale.djh, sale.lines);
    // Entries are built even after a failure but written only when every step succeeded.
    std::vector<admin::AuditEntry> audit;
    for (const SaleLine& line : sale.lines) audit.push_back(lineEntry(admin::kSold, sale.djh, line));
    return s.ok() ? admin::audit(tx, audit) : s;
}

DbStatus loadSale(Transaction& tx, const std::string& djh, Sale& sale, std::vector<bool>& returned, bool& found) {
    Rows rows;
    DbStatus s = readRows(tx, "SELECT djh, xssj, gzz, fkfs, xj, yhk, wx, zfb, zje FROM xsd WHERE djh = ?", {T},
                          {Value(djh)}, rows);
    // A failed read and a missing sale both leave found false; only the status tells them apart.
    found = s.ok() && !rows.empty();
    if (!found) return s;
    const auto& h = rows[0];
    // Missing or unreadable header values become empty strings, a default DateTime and zero
    // amounts.
    sale = Sale{h[0].value_or(""), DateTime::parse(h[1].value_or("")).value_or(DateTime{}), h[2].value_or(""),
                Payment{h[3].value_or(""), decimalOf(h[4]).value_or(0), decimalOf(h[5]).value_or(0),
                        decimalOf(h[6]).value_or(0), decimalOf(h[7]).value_or(0)},
                decimalOf(h[8]).value_or(0), {}};
    s = readRows(tx,
                 "SELECT xsmx.xh, xsmx.lb, xsmx.zsh, xsmx.mc, xsmx.zl, xsmx.shz, xsmx.bj, xsmx.cjj, xsmx.cb, thmx.thh "
                 "FROM xsmx LEFT JOIN thmx ON thmx.djh = xsmx.djh AND thmx.xh = xsmx.xh "
                 "WHERE xsmx.djh = ? ORDER BY xsmx.xh",
                 {T}, {Value(djh)}, rows);
    returned.clear();
    for (const auto& r : rows) {
        // xh is rounded to a whole number, and a missing value gives 0.
        sale.lines.push_back({int(decimalOf(r[0]).value_or(0).round(0).units()), r[1].value_or(""), r[2].value_or(""),
                              r[3].value_or(""), decimalOf(r[4]), decimalOf(r[5]), decimalOf(r[6]),
                              decimalOf(r[7]).value_or(0), decimalOf(r[8]).value_or(0)});
        // returned runs parallel to sale.lines: true where a thmx row with the same djh and xh
        // exists.
        returned.push_back(r[9].has_value());
    }
    return s;
}

DbStatus findOpenSaleOf(Transaction& tx, const std::string& zsh, std::string& djh) {
    djh.clear();
    Rows rows;
    // Of the sales holding this zsh on a line not yet returned, the newest by time, then by
    // number, wins; djh stays empty when there is none.
    const DbStatus s = readRows(tx,
                                "SELECT xsd.djh FROM xsmx JOIN xsd ON xsd.djh = xsmx.djh "
                                "WHERE xsmx.zsh = ? AND NOT EXISTS "
                                "(SELECT 1 FROM thmx WHERE thmx.djh = xsmx.djh AND thmx.xh = xsmx.xh) "
                                "ORDER BY xsd.xssj DESC, xsd.djh DESC",
                                {T}, {Value(zsh)}, rows);
    if (s.ok() && !rows.empty()) djh = rows[0][0].value_or("");
    return s;
}

DbStatus recordReturn(Transaction& tx, const std::string& djh, const std::vector<int>& xhs, Return& ret,
                      std::string& refused) {
    refused.clear();
    ret.at = DateTime::now();
    ret.djh = djh;
    ret.amount = 0;
    DbStatus s = nextNumber(tx, "TH", ret.at, ret.thh);
    Sale sale;
    std::vector<bool> returned;
    bool found = false;
    if (s.ok()) s = loadSale(tx, djh, sale, returned, found);
    // A missing sale is an error here, unlike in loadSale, which reports it only through found.
    if (s.ok() && !found) return DbStatus::failed("no sale " + djh);
    if (!s.ok()) return s;
    // A mixed payment is refunded as cash, any other through the method that paid; daySalesQuery
    // puts the refund under this stored fkfs.
    ret.method = sale.payment.method == kMixed ? kCash : sale.payment.method;
    std::vector<const SaleLine*> taken;
    // Line numbers not in the sale are skipped; a number listed twice is refused the second time,
    // because the first pass already set the item to unsold.
    for (int xh : xhs)
        for (size_t i = 0; i < sale.lines.size(); ++i)
            if (sale.lines[i].xh == xh) {
                bool changed = false;
                // A line that already has a return row is not updated, so changed stays false and
                // the line is refused.
                if (!returned[i]) s = markUnsold(tx, sale.lines[i], changed);
                if (!s.ok()) return s;
                if (!changed) {
                    refused = sale.lines[i].zsh;
                    return DbStatus::notFound();
                }
                ret.amount = ret.amount + sale.lines[i].cjj;
                taken.push_back(&sale.lines[i]);
            }
    // An empty list, or one with only unknown numbers, writes no return rows.
    if (taken.empty()) return DbStatus::failed("nothing to return");
    if (tx.execute("INSERT INTO thd (thh, djh, thsj, gzz, yy, tje, fkfs) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {T, T, DT, T, T, D, T},
                   {Value(ret.thh), Value(djh), Value(ret.at), Value(ret.workstation), Value(ret.reason),
                    Value(ret.amount), Value(ret.method)}) < 0)
        return failed(tx);
    // One thmx row per taken line, keyed by djh and xh, which is what loadSale and findOpenSaleOf
    // look for.
    for (const SaleLine* l : taken)
        if (tx.execute("INSERT INTO thmx (djh, xh, thh, lb, zsh, cjj) VALUES (?, ?, ?, ?, ?, ?)", {T, D, T, T, T, D},
                       {Value(djh), Value(Decimal(l->xh)), Value(ret.thh), Value(l->lb), Value(l->zsh),
                        Value(l->cjj)}) < 0)
            return failed(tx);
    std::vector<admin::AuditEntry> audit;
    // Each entry's note holds the return number, a space and the sale number.
    for (const SaleLine* l : taken) audit.push_back(lineEntry(admin::kReturned, ret.thh + " " + djh, *l));
    return admin::audit(tx, audit);
}

}  // namespace vandra::sales
