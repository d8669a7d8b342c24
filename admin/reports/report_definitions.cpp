/*
 * Builds four read-only grid definitions for the owner's reports and registers them with the
 * engine once. Each starts from base, which points it at table xsd and keys it on its first
 * column. It then gets display columns from shown and totals from caption and sum. Code lists map
 * stored values to words, so a group key of gj shows as 挂件 and an empty one as （未填）.
 */
#include "admin/reports/report_definitions.h"

#include <utility>
#include <vector>

#include "runtime/engine/definition.h"

namespace vandra::reports {
namespace {

using engine::Definition;
using engine::DisplayColumn;
using engine::Total;

const auto T = ColumnType::Text, D = ColumnType::Decimal;

// Every result column gets scale 4 whatever its type; the places shown come from each display
// format instead.
engine::ResultColumn column(const char* name, ColumnType type, int width = 0) {
    engine::ResultColumn c;
    c.name = name;
    c.type = type;
    c.width = width;
    c.scale = 4;
    return c;
}

DisplayColumn shown(const char* name, const char* label, const char* format = "",
                    std::vector<std::pair<std::string, std::string>> codes = {}) {
    DisplayColumn c;
    c.column = name;
    c.label = label;
    c.format = format;
    // A column becomes a code list only when codes are given; every display column is read-only.
    if (!codes.empty()) c.style = engine::EditStyle::CodeList;
    c.codes = std::move(codes);
    c.readOnly = true;
    return c;
}

// The 合计 label is placed under the report's first column, its group or band column.
Total caption(const char* under) {
    Total t;
    t.underColumn = under;
    t.text = "合计";
    return t;
}

// The sum is shown under the very column it adds up, with its own places and format.
Total sum(const char* name, int places, const char* format) {
    Total t;
    t.kind = Total::Kind::Sum;
    t.underColumn = t.column = name;
    t.places = places;
    t.format = format;
    return t;
}

Definition base(const char* name, std::vector<engine::ResultColumn> columns) {
    Definition d;
    d.name = name;
    d.table = "xsd";  // never saved: every column is read-only
    d.columns = std::move(columns);
    // The first column alone is the default key; slowItems replaces it with lb and zsh, as its
    // rows come from both item tables.
    d.key = {d.columns.front().name};
    return d;
}

// Maps a category code to its table's name, with no entry for an empty value.
const std::vector<std::pair<std::string, std::string>> kTables = {{"挂件", "gj"}, {"镶嵌", "xql"}};
// A group key: the item tables by name, an empty value in words.
const std::vector<std::pair<std::string, std::string>> kGroupWords = {{"挂件", "gj"}, {"镶嵌", "xql"}, {"（未填）", ""}};

Definition stockSummary() {
    Definition d = base(kStockSummary, {column("g", T, 20), column("n", D), column("zl", D), column("shz", D),
                                        column("cb", D), column("sj", D)});
    d.display = {shown("g", "分组", "", kGroupWords),          shown("n", "件数", "[general]"), shown("zl", "金重", "0.000"),
                 shown("shz", "石重", "0.000"), shown("cb", "成本", "0.00"),    shown("sj", "标价合计", "0.00")};
    d.totals = {caption("g"), sum("n", 0, "[general]"), sum("zl", 3, "0.000"), sum("shz", 3, "0.000"),
                sum("cb", 2, "0.00"), sum("sj", 2, "0.00")};
    return d;
}

Definition stockAge() {
    // The age band arrives as a code from 0 to 5 and is shown as its band, 0 being an item with no
    // date.
    Definition d = base(kStockAge, {column("b", T, 2), column("n", D), column("cb", D), column("sj", D)});
    d.display = {shown("b", "库龄", "",
                       {{"无日期", "0"}, {"30天以内", "1"}, {"31至90天", "2"}, {"91至180天", "3"}, {"181至365天", "4"},
                        {"365天以上", "5"}}),
                 shown("n", "件数", "[general]"), shown("cb", "成本", "0.00"), shown("sj", "标价合计", "0.00")};
    d.totals = {caption("b"), sum("n", 0, "[general]"), sum("cb", 2, "0.00"), sum("sj", 2, "0.00")};
    return d;
}

Definition slowItems() {
    Definition d = base(kSlowItems, {column("lb", T, 4), column("zsh", T, 20), column("mc", T, 20), column("cl", T, 20),
                                     column("rq", ColumnType::DateTime), column("ts", D), column("cb", D),
                                     column("sj", D)});
    d.key = {"lb", "zsh"};
    d.display = {shown("lb", "类别", "", kTables),         shown("zsh", "证书号", "[general]"),
                 shown("mc", "名称"),                      shown("cl", "材料"),
                 shown("rq", "进货日期", "[shortdate]"), shown("ts", "库龄(天)", "[general]"),
                 shown("cb", "成本", "0.00"),              shown("sj", "售价", "0.00")};
    // Slow items total only cost and price; there is no count total.
    d.totals = {caption("lb"), sum("cb", 2, "0.00"), sum("sj", 2, "0.00")};
    return d;
}

Definition salesSummary() {
    Definition d = base(kSalesSummary, {column("k", T, 20), column("xs", D), column("th", D), column("js", D),
                                        column("je", D), column("cb", D), column("ml", D), column("mll", D)});
    // Only the empty group key has a code-list entry.
    d.display = {shown("k", "分组", "", {{"（未填）", ""}}),          shown("xs", "销售单数", "[general]"), shown("th", "退货单数", "[general]"),
                 shown("js", "件数", "[general]"), shown("je", "营业额", "0.00"),  shown("cb", "成本", "0.00"),
                 shown("ml", "毛利", "0.00"),      shown("mll", "毛利率(%)", "0.00")};
    // The margin percentage mll is the one column without a total.
    d.totals = {caption("k"),          sum("xs", 0, "[general]"), sum("th", 0, "[general]"), sum("js", 0, "[general]"),
                sum("je", 2, "0.00"), sum("cb", 2, "0.00"),      sum("ml", 2, "0.00")};
    return d;
}

}  // namespace

void registerReportDefinitions() {
    // The static lambda runs on the first call only, so a second call finds the definitions
    // already registered and does nothing.
    static const bool done = [] {
        // Each definition is copied out of the initializer list and then moved into the engine.
        for (Definition d : {stockSummary(), stockAge(), slowItems(), salesSummary()})
            engine::registerDefinition(std::move(d));
        return true;
    }();
    (void)done;
}

}  // namespace vandra::reports
