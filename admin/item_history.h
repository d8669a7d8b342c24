#pragma once
// One item's history by its certificate number, put together from what the
// database keeps of it: when it was received (its inspection date), each
// change the audit recorded (prices, authorisations), each stock-take scan,
// each sale and each return, oldest first. Sales and returns come from their
// own tables, so those made before the audit trail existed show too.
#include <string>
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/values/datetime.h"

namespace vandra::admin {

struct HistoryEvent {
    NDateTime at;
    std::string what;    // 入库, 改价, 盘点, 售出, 退货 …
    std::string detail;  // what changed, the numbers of the sale or count
    std::string gh, workstation;
};

DbStatus itemHistory(Transaction& tx, const std::string& zsh, std::vector<HistoryEvent>& out);

}  // namespace vandra::admin
