/*
 * Holds the ten table definitions and the case-blind index list as function-local statics, built
 * on first use and kept for the program's life. table() searches these ten and then ownTables() by
 * name, and throws std::out_of_range when neither list holds the name.
 */
#include "model/tables.h"

#include <stdexcept>

namespace vandra::model {
namespace {

// Text columns carry their GBK byte width; the decimal and date-time helpers below use width 0,
// which tooWide treats as no limit. num marks the one column whose scale, by scaleOf, is
// kNumberScale rather than kDecimalScale.
TableColumn text(const char* name, int width) { return {name, ColumnType::Text, width}; }
TableColumn dec(const char* name) { return {name, ColumnType::Decimal, 0}; }
TableColumn num(const char* name) { return {name, ColumnType::Decimal, 0, true}; }
TableColumn stamp(const char* name) { return {name, ColumnType::DateTime, 0}; }

// Columns are listed in their stored order. Only gj and xql set indexJyrq; sccj and jxs have keys
// of several columns, and every other table is keyed on one column.
std::vector<Table> build() {
    return {
        {"gj",
         {text("zsh", 20), text("mc", 20), text("pm", 20), text("cl", 20), text("hl", 20), dec("jj"),
          dec("zl"), dec("fy"), dec("xs"), dec("jg"), dec("zk"), dec("sj"), dec("sy"), text("bzh", 20),
          text("cm", 40), text("cz", 40), text("cd", 20), text("sb", 50), stamp("jhsj"), stamp("jyrq"),
          stamp("scsj"), text("jxs", 20), text("gjzl", 4), text("sc", 10)},
         {"zsh"},
         true},
        {"xql",
         {text("zsh", 20), text("mc", 20), text("pm", 20), text("cl", 20), text("hl", 20), text("bzh1", 40),
          text("bzh2", 40), text("cm", 40), text("cz", 40), text("cd", 40), text("sb", 50), text("jxs", 20),
          text("qkh", 10), text("jd", 10), text("drxh", 8), dec("jj"), dec("zl"), dec("shj"), dec("shz"),
          dec("fy"), dec("xs"), num("jg"), dec("zk"), dec("sj"), dec("sy"), text("sc", 10), stamp("jyrq"),
          stamp("scsj"), text("bz", 40), text("bsmc", 10), stamp("jhsj")},
         {"zsh"},
         true},
        {"zs_zs",
         {text("dy", 1), text("zsh", 20), text("jdjg", 20), text("zl", 20), text("xz", 20), text("ys", 20),
          text("jd", 20), text("tkb", 20), text("tsb", 20), text("gjsjc", 20), text("cxm", 10), text("bz", 40),
          text("jdz", 10), text("fzr", 10), stamp("jyrq"), text("pzdj", 20), text("xcd", 20), text("syh", 20)},
         {"zsh"}},
        {"zs_bs",
         {text("dy", 1), text("zsh", 20), text("jdjg", 20), dec("zl"), text("xz", 20), text("ys", 20),
          text("pgjc", 40), text("fdgc", 40), text("bz", 40), text("jdz", 10), text("fzr", 10), text("cxm", 10),
          stamp("jyrq"), text("fgjjc", 40), text("syh", 20)},
         {"zsh"}},
        {"clmc", {text("mc", 10), text("hl", 10), dec("jj")}, {"mc"}},
        {"hlmc", {text("hl", 10)}, {"hl"}},
        {"mcmc", {text("mc", 10)}, {"mc"}},
        {"pmmc", {text("pm", 10)}, {"pm"}},
        {"sccj", {text("cm", 40), text("cz", 40), text("cd", 10), text("pp", 20)}, {"cm", "cz", "cd"}},
        {"jxs", {text("mc", 40), text("dz", 40), text("lxr", 8), text("dh", 20)}, {"mc", "dz"}},
    };
}

}  // namespace

// An exact, case-sensitive name match; nullptr when the table has no such column.
const TableColumn* Table::column(const std::string& n) const {
    for (const auto& c : columns)
        if (c.name == n) return &c;
    return nullptr;
}

// pdmx leads with pdh, so one index lookup finds a number within one count's scans.
const std::vector<CaseBlindIndex>& caseBlindIndexes() {
    // The stock-take looks each scanned number up in both item tables and
    // among the count's scans.
    static const std::vector<CaseBlindIndex> all = {
        {"gj_zsh_nocase", "gj", {}, "zsh"},
        {"xql_zsh_nocase", "xql", {}, "zsh"},
        {"pdmx_zsh_nocase", "pdmx", {"pdh"}, "zsh"},
    };
    return all;
}

const std::vector<Table>& tables() {
    // build() runs once, on the first call; later calls return the same vector.
    static const std::vector<Table> all = build();
    return all;
}

const Table& table(const std::string& name) {
    // The ten tables are searched before ownTables(), so a name in both lists resolves to its
    // entry among the ten.
    for (const auto* list : {&tables(), &ownTables()})
        for (const auto& t : *list)
            if (t.name == name) return t;
    throw std::out_of_range("no table " + name);
}

}  // namespace vandra::model
