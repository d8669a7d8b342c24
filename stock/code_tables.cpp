#include "stock/code_tables.h"

#include <map>

#include "runtime/values/excerpt.h"

namespace vandra::stock {

const std::vector<CodeTable>& codeTables() {
    static const std::vector<CodeTable> all = {
        {"dadawin_clmc", "材料"},   {"dadawin_hlmc", "含量"}, {"datawin_mcmc", "金名"},
        {"datawin_pmmc", "品名"},   {"datawin_sccj", "生产厂家"}, {"datawin_jxs", "经销商"},
    };
    return all;
}

namespace {

std::string labelOf(const engine::Definition& def, const std::string& column, const std::string& tableCaption) {
    const std::string label = def.labelOf(column);
    return label == column ? tableCaption : label;
}

std::optional<std::string> widthProblem(const engine::DataView& rows, long r, const std::string& tableCaption) {
    for (const auto& c : rows.def().columns) {
        if (c.type != ColumnType::Text || c.width <= 0) continue;
        const auto text = rows.getitemstring(r, c.name);
        if (text && gbkWidth(*text) > size_t(c.width))
            return "第" + std::to_string(r) + "行的" + labelOf(rows.def(), c.name, tableCaption) + "超过" +
                   std::to_string(c.width) + "字节（一个汉字占2字节）：" + excerpt(*text);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> rowProblem(const engine::DataView& rows, const std::string& tableCaption) {
    const engine::Definition& def = rows.def();
    std::map<std::vector<std::string>, long> seen;
    for (long r = 1; r <= rows.rowcount(); ++r) {
        if (rows.isModified(r))
            if (auto wide = widthProblem(rows, r, tableCaption)) return wide;
        std::vector<std::string> key;
        std::string shown;
        for (const auto& k : def.key) {
            const std::string text = rows.getitemstring(r, k).value_or("");
            if (text.find_first_not_of(' ') == std::string::npos)
                return "第" + std::to_string(r) + "行的" + labelOf(def, k, tableCaption) + "不能为空。";
            key.push_back(text);
            shown += (shown.empty() ? "" : "，") + excerpt(text);
        }
        const auto [at, added] = seen.emplace(key, r);
        if (!added)
            return "第" + std::to_string(r) + "行与第" + std::to_string(at->second) + "行重复：" + shown;
    }
    return std::nullopt;
}

}  // namespace vandra::stock
