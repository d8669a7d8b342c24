#pragma once
// The sale state of an item (column `sc` of gj and xql), one rule for every
// window: an item is unsold when its state is NULL, blank, or "未售出"
// (spaces around it ignored: rows written by other tools carry padded
// values); any other state records a sale. Reception stores "未售出", a sale
// writes "已售出" and its time. The SQL conditions take the unsold text as a
// bound parameter, so no Chinese stands inside SQL text.
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/dialect.h"
#include "runtime/db/transaction.h"

namespace vandra::model {

// What reception stores and a return writes back.
inline const std::string kUnsold = "未售出";
// What a sale writes.
inline const std::string kSold = "已售出";

// A condition true when the item in `table` ("gj", "xql") is unsold, or with
// `sold`, when it is sold; the parameter is kUnsold.
BoundCondition unsoldCondition(const std::string& table);
BoundCondition soldCondition(const std::string& table);

// The same test on a state read back.
bool isUnsold(const std::optional<std::string>& sc);

// The certificate numbers among `zsh` whose item in `table` is sold, as the
// caller's unit of work sees them now, in ascending order.
DbStatus soldAmong(Transaction& tx, const std::string& table, const std::vector<std::string>& zsh,
                   std::vector<std::string>& sold);

}  // namespace vandra::model
