#pragma once
// The audit trail: who changed what, when and where. Every change the
// program makes to prices, sales, returns, code tables and stock-takes
// writes its audit rows through audit() in the unit of work of the change
// itself, so a committed change always has its rows and a refused or
// rolled-back one has none. The program only ever inserts into czrz.
//
// One row per item (or table key) and action. Its changed columns are kept
// in one row rather than one row per column, so that a save of a whole grid
// adds one insert per item: lm lists the column names, jz and xz their old
// and new values in the same order (packValues: ",' between values, '\'
// escaping a comma, a backslash, and a null as \N).
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/values/datetime.h"

namespace vandra::engine {
class DataView;
}

namespace vandra::admin {

// The actions, as stored and shown.
inline const std::string kLogin = "登录", kLoginFailed = "登录失败", kPriceChange = "改价", kSold = "售出",
                         kReturned = "退货", kCodeTableChange = "代码表修改", kDeleted = "删除",
                         kStocktakeEnd = "盘点结束", kBackup = "备份", kRestore = "恢复", kAuthorised = "授权",
                         kTagsPrinted = "打印标签", kOperatorChange = "操作员修改";
const std::vector<std::string>& actions();

struct Change {
    std::string column;
    std::optional<std::string> before, after;
};

struct AuditEntry {
    std::string action;
    std::string table;  // gj, xql, a code table, xsd, pdb …; empty for a login
    std::string key;    // certificate number or the table's key
    std::vector<Change> changes;
    std::string note;
    // The staff number recorded; the signed-in operator's when not given
    // (a failed login names the number typed, an authorisation the owner's).
    std::optional<std::string> by;
};

// Writes the entries, many rows per statement, in the caller's unit of work
// (neither commits nor rolls back). Nothing to write is success.
DbStatus audit(Transaction& tx, const std::vector<AuditEntry>& entries);
DbStatus audit(Transaction& tx, const AuditEntry& entry);

// One entry per row of `view` changed since it was read (or added),
// with the changed columns `columnWanted` accepts; rows without
// such a change have none. The key is the row's key as read, its parts
// joined by '/'. Read before the changes are accepted (resetupdate).
using ColumnFilter = bool (*)(std::string_view column);
std::vector<AuditEntry> changedRows(const engine::DataView& view, const std::string& action,
                                    ColumnFilter columnWanted = nullptr);

// The entry of a row about to be deleted (deleterow): its key and every
// value as read; none for a row never saved.
std::optional<AuditEntry> deletedRow(const engine::DataView& view, long row);

std::string packValues(const std::vector<std::optional<std::string>>& values);
std::vector<std::optional<std::string>> unpackValues(const std::string& packed);

}  // namespace vandra::admin
