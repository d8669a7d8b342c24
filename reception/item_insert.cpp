#include "reception/item_insert.h"

#include "values/excerpt.h"

namespace vandra::reception {
namespace {

// The sale state of a newly received item: "未售出", bound like any other value
// so that no Chinese text stands inside the SQL.
const std::string kNotSold = "未售出";

// A certificate is one stock item: it may stand in xql or in gj, not in both.
std::string otherTableSql(const Target& target) {
    return std::string("SELECT 1 FROM ") + (target.table == "xql" ? "gj" : "xql") + " WHERE zsh = ?";
}

std::string insertSql(const Target& target) {
    return "INSERT INTO " + target.table + " (zsh, " + target.nameColumn + ", zl, jyrq, sc) VALUES (?, ?, ?, ?, ?)";
}

std::string rejection(const Transaction& tx, const ReceptionRecord& record) {
    const DbError e = tx.lastError();
    if (tx.dialect().isDuplicateKey(e)) return "编号已存在：" + excerpt(record.zsh.value_or(""));
    return e.firstLine();  // one line per refused row in the summary
}

// One attempt in a unit of its own; the unit rolls back unless committed.
std::optional<std::string> tryInsert(ConnectionClaim& claim, const Target& target, const ReceptionRecord& record) {
    UnitOfWork unit(claim);
    Transaction& tx = unit.transaction();
    if (const int elsewhere = tx.anyRow(otherTableSql(target), {ColumnType::Text}, {toValue(record.zsh)}))
        return elsewhere > 0 ? "编号已存在：" + excerpt(record.zsh.value_or("")) : tx.lastError().firstLine();
    const int rc = tx.execute(insertSql(target),
                              {ColumnType::Text, ColumnType::Text, ColumnType::Decimal, ColumnType::DateTime,
                               ColumnType::Text},
                              {toValue(record.zsh), toValue(record.jdjg), toValue(record.zl),
                               toValue(record.jyrq), Value(kNotSold)});
    if (rc != 0) return rejection(tx, record);
    const DbStatus committed = unit.commit();
    if (!committed.ok()) return "提交失败：" + committed.error().firstLine();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> insertItem(ConnectionClaim& claim, const Target& target, const ReceptionRecord& record) {
    auto why = tryInsert(claim, target, record);
    if (why && claim.recoverConnection()) why = tryInsert(claim, target, record);
    return why;
}

}  // namespace vandra::reception
