/*
 * Reads and writes the operator table czy, with every value bound as a parameter. Rows come back
 * as optional texts and become Operator values through operatorOf. The disabled flag and the
 * counts pass through numberOf, which parses a decimal. Each function returns the status of its
 * statement, and its output parameters are filled from whatever was read.
 */
#include "admin/operator_store.h"

#include "runtime/db/read_rows.h"
#include "runtime/values/decimal.h"

namespace vandra::admin {
namespace {

const ColumnType T = ColumnType::Text, D = ColumnType::Decimal, DT = ColumnType::DateTime;

DbStatus failed(Transaction& tx) { return DbStatus::failed(tx.lastError()); }


// A NULL or non-decimal text gives 0; a decimal is rounded to whole units, so "3.0" gives 3.
long numberOf(const std::optional<std::string>& text) {
    const NDecimal d = text ? Decimal::parse(*text) : NDecimal();
    return d ? long(d->round(0).withScale(0).units()) : 0;
}

Operator operatorOf(const std::vector<std::optional<std::string>>& row) {
    Operator op;
    op.gh = row[0].value_or("");
    op.xm = row[1].value_or("");
    // A role text that roleNamed does not recognise falls back to Role::Clerk.
    op.role = roleNamed(row[2].value_or("")).value_or(Role::Clerk);
    // Any non-zero ty reads as disabled; flag writes 1 or 0.
    op.disabled = numberOf(row[3]) != 0;
    return op;
}

DbStatus run(Transaction& tx, const std::string& sql, const std::vector<ColumnType>& types,
             const std::vector<Value>& params) {
    return tx.execute(sql, types, params) < 0 ? failed(tx) : DbStatus::done();
}

Value flag(bool on) { return Value(Decimal(on ? 1 : 0)); }

}  // namespace

DbStatus countOperators(Transaction& tx, long& count) {
    Rows rows;
    DbStatus s = readRows(tx, "SELECT COUNT(*) FROM czy", {}, {}, rows);
    // On failure, or when no row comes back, the count is 0, but the failed status is still
    // returned for the caller to check.
    count = s.ok() && !rows.empty() ? numberOf(rows[0][0]) : 0;
    return s;
}

DbStatus countActiveOwners(Transaction& tx, long& count) {
    Rows rows;
    DbStatus s = readRows(tx, "SELECT COUNT(*) FROM czy WHERE js = ? AND ty = ?", {T, D},
                          {Value(roleName(Role::Owner)), flag(false)}, rows);
    count = s.ok() && !rows.empty() ? numberOf(rows[0][0]) : 0;
    return s;
}

DbStatus listOperators(Transaction& tx, std::vector<Operator>& out) {
    Rows rows;
    DbStatus s = readRows(tx, "SELECT gh, xm, js, ty FROM czy ORDER BY gh", {}, {}, rows);
    out.clear();
    for (const auto& row : rows) out.push_back(operatorOf(row));
    return s;
}

DbStatus findOperator(Transaction& tx, const std::string& gh, Operator& op, std::string& hash, bool& found) {
    Rows rows;
    DbStatus s = readRows(tx, "SELECT gh, xm, js, ty, mm FROM czy WHERE gh = ?", {T}, {Value(gh)}, rows);
    // found is false both when no row matches and when the read fails; op and hash are then left
    // as they were.
    found = s.ok() && !rows.empty();
    if (found) {
        op = operatorOf(rows[0]);
        hash = rows[0][4].value_or("");
    }
    return s;
}

DbStatus addOperator(Transaction& tx, const Operator& op, const std::string& hash) {
    // jlsj is stamped with the current time at insertion.
    return run(tx, "INSERT INTO czy (gh, xm, js, ty, mm, jlsj) VALUES (?, ?, ?, ?, ?, ?)", {T, T, T, D, T, DT},
               {Value(op.gh), Value(op.xm), Value(roleName(op.role)), flag(op.disabled), Value(hash),
                Value(DateTime::now())});
}

// The password hash is left alone here; it changes only through setPasswordHash.
DbStatus updateOperator(Transaction& tx, const Operator& op) {
    return run(tx, "UPDATE czy SET xm = ?, js = ?, ty = ? WHERE gh = ?", {T, T, D, T},
               {Value(op.xm), Value(roleName(op.role)), flag(op.disabled), Value(op.gh)});
}

DbStatus setPasswordHash(Transaction& tx, const std::string& gh, const std::string& hash) {
    return run(tx, "UPDATE czy SET mm = ? WHERE gh = ?", {T, T}, {Value(hash), Value(gh)});
}

}  // namespace vandra::admin
