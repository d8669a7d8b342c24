#pragma once
// Sales and returns in the database. A sale is one unit of work: its number,
// every item's change to "已售出" (conditional on the item still being
// unsold, so two counters never sell one piece), the header and its lines.
// A return is one unit of work the same way: its number, each item back to
// unsold, the return and the lines it took back. Neither is ever changed or
// deleted afterwards; a returned item can be sold again.
//
// Callers hold the connection (a ConnectionClaim) and run each call in a
// unit of work of its own, which commits only when the call succeeded.
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/values/datetime.h"
#include "runtime/values/decimal.h"

namespace vandra::sales {

// An item as the counter finds it by its certificate number.
struct FoundItem {
    std::string lb;  // "gj" or "xql"
    std::string zsh, name;
    NDecimal zl, shz, sj;
    Decimal cost;    // model::itemCost of its purchase prices
    bool unsold = true;
};

// The items of both tables holding the number (none, one, or one of each).
DbStatus findItems(Transaction& tx, const std::string& zsh, std::vector<FoundItem>& found);

struct SaleLine {
    int xh = 0;  // line number from 1, given when the sale is stored
    std::string lb, zsh, name;
    NDecimal zl, shz, bj;
    Decimal cjj, cb;
};

// How the customer paid: one method and the amounts per method (all of it
// under the one method, or split when mixed).
struct Payment {
    std::string method;  // kCash, kCard, kWeChat, kAlipay or kMixed
    Decimal cash, card, wechat, alipay;
    Decimal sum() const { return cash + card + wechat + alipay; }
};
inline const std::string kCash = "现金", kCard = "银行卡", kWeChat = "微信", kAlipay = "支付宝", kMixed = "混合";

struct Sale {
    std::string djh;
    DateTime at;
    std::string workstation;
    Payment payment;
    Decimal total;
    std::vector<SaleLine> lines;
};

// Stores the sale (its number, time, line numbers and total are given here).
// An item no longer unsold fails the sale with nothing written: NotFound,
// with its certificate number in `soldElsewhere`.
DbStatus recordSale(Transaction& tx, Sale& sale, std::string& soldElsewhere);

// A stored sale by number, with which lines a return took back.
DbStatus loadSale(Transaction& tx, const std::string& djh, Sale& sale, std::vector<bool>& returned, bool& found);
// The number of the latest sale of the item whose line was not returned yet (empty when none).
DbStatus findOpenSaleOf(Transaction& tx, const std::string& zsh, std::string& djh);

struct Return {
    std::string thh, djh, reason, method;  // method: how the money went back
    DateTime at;
    std::string workstation;
    Decimal amount;
};

// Takes the lines `xhs` of sale `djh` back: each item back to unsold and the
// return stored. A line returned already, or an item whose state is no longer
// that sale's, fails the return with nothing written: NotFound, the
// certificate number in `refused`. The refund goes back by the sale's
// method; from a mixed payment it is paid in cash.
DbStatus recordReturn(Transaction& tx, const std::string& djh, const std::vector<int>& xhs, Return& ret,
                      std::string& refused);

}  // namespace vandra::sales
