// The program's own tables, beside the ten it works on: a key/value table of
// settings that must outlast a run (the price tag's size and shop name line),
// and the stock-take tables, which keep a count in progress across closing
// the window and restarting the program.
//
//   xtcs   settings: csm name, csz value
//   pdb    one stock-take: pdh number, fw scope when closed, kssj started, jssj closed (null while open)
//   pdmx   one scan of a count: pdh, xh sequence, zsh as scanned, jg result code, bm tables holding it, smsj time
//   pdqs   the unsold items a closed count never scanned: pdh, bm table, zsh, mc name, zl weight, sj price
//
// Sales and returns. A sale or a return is written once, in the unit of work
// that changes the items' sale state, and never changed or deleted after.
//   xsd    one sale: djh number, xssj time, gzz workstation, fkfs payment method, the amounts paid
//          xj cash, yhk bank card, wx WeChat, zfb Alipay, and zje the total
//   xsmx   its items: djh, xh line, lb table (gj/xql), zsh, mc name, zl weight, shz stone weight,
//          bj tag price,
//          cjj price paid, cb the item's cost at the time of sale
//   thd    one return: thh number, djh the sale, thsj time, gzz workstation, yy reason, tje amount
//          refunded, fkfs how it was paid back
//   thmx   the sale lines it took back: djh, xh (a line is returned at most once), thh, lb, zsh, cjj
//   djxh   the last number given per kind (lx: XS sale, TH return) and day (rq yyyymmdd)
//
// Operators and the audit trail. An operator is never deleted (the audit
// refers to them), only disabled; an audit row is written in the unit of
// work of the change it records and never changed or deleted.
//   czy    one operator: gh staff number, xm name, js role (店长 or 店员), ty 1 when disabled,
//          mm the salted slow hash of the password (never the password), jlsj created
//   czrz   one audit row: rzh unique number (time first, so it sorts), sj time, gh operator
//          (empty when the shop has no operators), gzz workstation, dz action, bm table,
//          dx certificate number or table key, lm the changed columns, jz their old values, xz their
//          new values (admin/audit.h), bz note. Keyed by dx first (empty when the action has
//          none), so an item's history is read from the key's index and an insert updates
//          one index only: the audit is written with every save and must stay cheap.
#include "model/tables.h"

namespace vandra::model {
namespace {

TableColumn text(const char* name, int width) { return {name, ColumnType::Text, width}; }
TableColumn dec(const char* name) { return {name, ColumnType::Decimal, 0}; }
TableColumn stamp(const char* name) { return {name, ColumnType::DateTime, 0}; }

std::vector<Table> build() {
    return {
        {"xtcs", {text("csm", 40), text("csz", 200)}, {"csm"}},
        {"pdb", {dec("pdh"), text("fw", 10), stamp("kssj"), stamp("jssj")}, {"pdh"}},
        {"pdmx", {dec("pdh"), dec("xh"), text("zsh", 20), text("jg", 2), text("bm", 10), stamp("smsj")}, {"pdh", "xh"}},
        {"pdqs", {dec("pdh"), text("bm", 10), text("zsh", 20), text("mc", 40), dec("zl"), dec("sj")},
         {"pdh", "bm", "zsh"}},
        {"xsd",
         {text("djh", 20), stamp("xssj"), text("gzz", 40), text("fkfs", 10), dec("xj"), dec("yhk"), dec("wx"),
          dec("zfb"), dec("zje")},
         {"djh"}},
        {"xsmx",
         {text("djh", 20), dec("xh"), text("lb", 4), text("zsh", 20), text("mc", 40), dec("zl"), dec("shz"),
          dec("bj"), dec("cjj"), dec("cb")},
         {"djh", "xh"}},
        {"thd",
         {text("thh", 20), text("djh", 20), stamp("thsj"), text("gzz", 40), text("yy", 80), dec("tje"), text("fkfs", 10)},
         {"thh"}},
        {"thmx", {text("djh", 20), dec("xh"), text("thh", 20), text("lb", 4), text("zsh", 20), dec("cjj")},
         {"djh", "xh"}},
        {"djxh", {text("lx", 2), text("rq", 8), dec("xh")}, {"lx", "rq"}},
        {"czy", {text("gh", 10), text("xm", 20), text("js", 4), dec("ty"), text("mm", 128), stamp("jlsj")}, {"gh"}},
        {"czrz",
         {text("rzh", 40), stamp("sj"), text("gh", 10), text("gzz", 40), text("dz", 10), text("bm", 10),
          text("dx", 80), text("lm", 60), text("jz", 200), text("xz", 200), text("bz", 200)},
         {"dx", "rzh"}},
    };
}

}  // namespace

const std::vector<Table>& ownTables() {
    static const std::vector<Table> all = build();
    return all;
}

}  // namespace vandra::model
