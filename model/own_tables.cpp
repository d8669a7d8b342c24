// The program's own tables, beside the ten it works on: a key/value table of
// settings that must outlast a run (the price tag's size and shop name line),
// and the stock-take tables, which keep a count in progress across closing
// the window and restarting the program.
//
//   xtcs   settings: csm name, csz value
//   pdb    one stock-take: pdh number, fw scope when closed, kssj started, jssj closed (null while open)
//   pdmx   one scan of a count: pdh, xh sequence, zsh as scanned, jg result code, bm tables holding it, smsj time
//   pdqs   the unsold items a closed count never scanned: pdh, bm table, zsh, mc name, zl weight, sj price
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
    };
}

}  // namespace

const std::vector<Table>& ownTables() {
    static const std::vector<Table> all = build();
    return all;
}

}  // namespace vandra::model
