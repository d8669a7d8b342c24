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

bool isDuplicateKey(const Transaction& tx) {
    return tx.sqlstate == "23505" || tx.sqlerrtext.find("UNIQUE constraint failed") != std::string::npos;
}

// The driver's message on one line, so that each refused row keeps one line of the summary.
std::string driverMessage(const Transaction& tx) {
    std::string text = tx.sqlerrtext.substr(0, tx.sqlerrtext.find('\n'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string rejection(const Transaction& tx, const ReceptionRecord& record) {
    if (isDuplicateKey(tx)) return "编号已存在：" + excerpt(record.zsh.value_or(""));
    return driverMessage(tx);
}

}  // namespace

std::optional<std::string> insertItem(Transaction& tx, const Target& target, const ReceptionRecord& record) {
    if (const int elsewhere = tx.anyRow(otherTableSql(target), {ColumnType::Text}, {toValue(record.zsh)})) {
        std::string why = elsewhere > 0 ? "编号已存在：" + excerpt(record.zsh.value_or("")) : driverMessage(tx);
        tx.rollback();
        return why;
    }
    const int rc = tx.execute(insertSql(target),
                              {ColumnType::Text, ColumnType::Text, ColumnType::Decimal, ColumnType::DateTime,
                               ColumnType::Text},
                              {toValue(record.zsh), toValue(record.jdjg), toValue(record.zl),
                               toValue(record.jyrq), Value(kNotSold)});
    if (rc != 0) {
        std::string why = rejection(tx, record);
        tx.rollback();
        return why;
    }
    if (tx.commit() != 0) {
        std::string why = "提交失败：" + driverMessage(tx);
        tx.rollback();
        return why;
    }
    return std::nullopt;
}

}  // namespace vandra::reception
