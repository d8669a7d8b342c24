/*
 * Builds one item's history by running several queries in turn, each through eachRow. eachRow
 * binds the certificate number and any further texts, then hands every fetched row, as optional
 * texts, to a lambda that appends a HistoryEvent. The queries run in a fixed order: receipts from
 * both item tables, audit rows, stock-take scans, sales, then returns. Each query runs only while
 * the status so far is ok, so the first failure skips the rest and is the status returned.
 */
#include "admin/item_history.h"

#include <algorithm>
#include <functional>

#include "admin/audit.h"
#include "runtime/values/decimal.h"

namespace vandra::admin {
namespace {

using Row = std::vector<std::optional<std::string>>;

// Runs a query on the certificate number (and further texts, bound as
// parameters: Chinese never goes into SQL text) and hands each row to `add`.
DbStatus eachRow(Transaction& tx, const std::string& sql, const std::string& zsh,
                 const std::function<void(const Row&)>& add, const std::vector<std::string>& more = {}) {
    // The certificate number is always the first parameter; each text in `more` adds one Text
    // parameter after it, in order, to match the extra placeholders in `sql`.
    std::vector<ColumnType> types{ColumnType::Text};
    std::vector<Value> params{Value(zsh)};
    for (const auto& m : more) types.push_back(ColumnType::Text), params.push_back(Value(m));
    Statement* st = tx.cached(sql);
    // A missing statement or a failed execute returns before any row is handed on, so `add` has
    // seen nothing.
    if (!st || st->execute(types, params) < 0) return DbStatus::failed(tx.lastError());
    const int columns = st->columnCount();
    while (st->fetch()) {
        Row row;
        // Columns are read from 1; a NULL stays nullopt in the row, so the lambdas can tell a
        // missing value from an empty one.
        for (int c = 1; c <= columns; ++c) row.push_back(st->text(c));
        add(row);
    }
    st->closeCursor();
    // A fetch that ended on an error rather than at the last row shows as a negative sqlcode; rows
    // already handed to `add` stay with the caller.
    return tx.sqlcode() < 0 ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

// Only the first 19 characters, the date and time to the second, are parsed, so anything stored
// after the seconds is ignored; a NULL gives an empty time.
NDateTime timeOf(const std::optional<std::string>& text) {
    if (!text) return {};
    return DateTime::parse(text->substr(0, 19));
}

// A value that parses as a decimal goes through toPlainString; any other text is shown as stored.
std::string shown(const std::optional<std::string>& v) {
    if (!v) return "空";
    const auto d = Decimal::parse(*v);
    return d ? d->toPlainString() : *v;
}

// "sj 100→80，zk 空→0.9"
std::string changesText(const Row& r) {
    // Row columns 2, 3 and 4 are the comma-separated changed column names and the packed before
    // and after values; with no names there is no change text.
    if (!r[2]) return {};
    std::string out, column;
    const auto before = unpackValues(r[3].value_or("")), after = unpackValues(r[4].value_or(""));
    size_t i = 0;
    // The added trailing comma closes the last name too, and the i-th name pairs with the i-th
    // unpacked value, a missing one showing as 空. For names "sj,zk", "sj" is emitted at the first
    // comma and "zk" at the added one, joined by ，.
    const std::string columns = *r[2] + ",";
    for (char ch : columns) {
        if (ch != ',') {
            column += ch;
            continue;
        }
        out += (out.empty() ? "" : "，") + column + " " + shown(i < before.size() ? before[i] : std::nullopt) + "→" +
               shown(i < after.size() ? after[i] : std::nullopt);
        column.clear();
        ++i;
    }
    return out;
}

// Any category other than xql is named 挂件; itemHistory passes only gj and xql.
const char* tableName(const std::string& lb) { return lb == "xql" ? "镶嵌" : "挂件"; }

}  // namespace

DbStatus itemHistory(Transaction& tx, const std::string& zsh, std::vector<HistoryEvent>& out) {
    // The output is cleared first, so after a failure it holds only the events gathered before the
    // failing query.
    out.clear();
    DbStatus s;
    for (const char* lb : {"gj", "xql"})
        if (s.ok())
            s = eachRow(tx, std::string("SELECT jyrq FROM ") + lb + " WHERE zsh = ?", zsh, [&](const Row& r) {
                // The detail keeps the first 10 characters of the inspection time, its date part.
                out.push_back({timeOf(r[0]), "入库", std::string(tableName(lb)) + "，检验日期" + r[0].value_or("").substr(0, 10)});
            });
    // Audit rows whose dz is a sale or a return are left out, since sales and returns are read
    // from their own tables below.
    if (s.ok())
        s = eachRow(
            tx, "SELECT sj, dz, lm, jz, xz, bz, gh, gzz FROM czrz WHERE dx = ? AND dz <> ? AND dz <> ?", zsh,
            [&](const Row& r) {
                std::string detail = changesText(r);
                // Row column 5 (bz) follows the change text, with ； between them only when both
                // are present.
                if (r[5]) detail += (detail.empty() ? "" : "；") + *r[5];
                out.push_back({timeOf(r[0]), r[1].value_or(""), detail, r[6].value_or(""), r[7].value_or("")});
            },
            {kSold, kReturned});
    if (s.ok())
        s = eachRow(tx, "SELECT smsj, pdh, jg FROM pdmx WHERE zsh = ?", zsh, [&](const Row& r) {
            // The stock-take number goes through shown, so a NULL number reads 空, while a NULL
            // result code leaves that part empty.
            out.push_back({timeOf(r[0]), "盘点", "盘点单" + shown(r[1]) + "，结果代码" + r[2].value_or("")});
        });
    if (s.ok())
        s = eachRow(tx,
                    "SELECT xsd.xssj, xsd.djh, xsmx.bj, xsmx.cjj, xsd.gzz FROM xsmx JOIN xsd ON xsd.djh = xsmx.djh "
                    "WHERE xsmx.zsh = ?",
                    zsh, [&](const Row& r) {
                        // The sales and returns queries read no gh, so that field stays empty; the
                        // workstation comes from the header table's gzz.
                        out.push_back({timeOf(r[0]), "售出",
                                       r[1].value_or("") + "，标价" + shown(r[2]) + "，成交价" + shown(r[3]), "",
                                       r[4].value_or("")});
                    });
    if (s.ok())
        s = eachRow(tx,
                    "SELECT thd.thsj, thd.thh, thd.djh, thmx.cjj, thd.gzz FROM thmx JOIN thd ON thd.thh = thmx.thh "
                    "WHERE thmx.zsh = ?",
                    zsh, [&](const Row& r) {
                        out.push_back({timeOf(r[0]), "退货",
                                       r[1].value_or("") + "（原单" + r[2].value_or("") + "），退款" + shown(r[3]), "",
                                       r[4].value_or("")});
                    });
    // stable_sort keeps events with equal times in the order their queries ran.
    std::stable_sort(out.begin(), out.end(), [](const HistoryEvent& a, const HistoryEvent& b) { return a.at < b.at; });
    // The list is sorted even after a failure, so a partial list is still in time order and the
    // status tells the caller it is partial.
    return s;
}

}  // namespace vandra::admin
