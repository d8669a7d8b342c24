/*
 * Maps a row's category to its item table and checks a record against that table before any
 * INSERT. refusalOf stops at the first problem in a fixed order: a read failure, an empty number,
 * a character GBK lacks, a text too wide for its column, the date floor, then the mass. Its
 * messages use the grid definition's labels.
 */
#include "reception/reception_record.h"

#include "model/tables.h"
#include "runtime/values/excerpt.h"
#include "runtime/values/gbkchars.h"

namespace vandra::reception {

std::optional<Target> targetOf(const std::optional<std::string>& syh) {
    if (!syh) return std::nullopt;
    // The comparison is exact, so surrounding spaces or any other variant give no target.
    if (*syh == "镶嵌") return Target{"xql", "bsmc"};
    if (*syh == "挂件") return Target{"gj", "mc"};
    return std::nullopt;
}

std::string labelOf(const engine::Definition& grid, const std::string& column) { return grid.labelOf(column); }

void readMassText(ReceptionRecord& record, const std::optional<std::string>& text, const engine::Definition& grid) {
    record.zl.reset();
    // Text of only spaces and tabs counts as empty, so "  " leaves the mass null with no refusal.
    if (!text || text->find_first_not_of(" \t") == std::string::npos) return;
    record.zl = Decimal::parse(*text);
    // refusalOf returns this stored refusal before making any other check.
    if (!record.zl) record.refusal = labelOf(grid, "zl") + "不是数字：" + excerpt(*text);
}

namespace {

std::optional<std::string> notGbk(const std::optional<std::string>& value, const std::string& label) {
    const auto odd = value ? firstNonGbkCharacter(*value) : std::nullopt;
    if (!odd) return std::nullopt;
    return label + "含有GBK编码中没有的字符：" + excerpt(*odd);
}

std::optional<std::string> tooWide(const model::Table& table, const std::string& column,
                                   const std::optional<std::string>& value, const std::string& label) {
    const model::TableColumn* c = table.column(column);
    // A null value, a column the table lacks, or width 0 passes. Width counts GBK bytes, so eleven
    // Chinese characters (22 bytes) are refused by a 20-byte zsh column.
    if (!value || !c || c->width <= 0 || gbkWidth(*value) <= size_t(c->width)) return std::nullopt;
    return label + "超过" + std::to_string(c->width) + "字节";
}

std::optional<std::string> massOutOfRange(const NDecimal& zl, const engine::Definition& grid) {
    // The sign is checked first, so a negative mass that also overflows is reported as negative.
    if (zl && zl->isNegative()) return labelOf(grid, "zl") + "不能为负数：" + excerpt(zl->toString());
    if (!zl || zl->fits(model::kDecimalPrecision, model::kDecimalScale)) return std::nullopt;
    // With precision 15 and scale 4 this gives 11 integer places, so a mass of 123456789012.5 is
    // refused.
    const int integerPlaces = model::kDecimalPrecision - model::kDecimalScale;
    return labelOf(grid, "zl") + "超出范围（最多" + std::to_string(integerPlaces) + "位整数、" +
           std::to_string(model::kDecimalScale) + "位小数）：" + excerpt(zl->toString());
}

}  // namespace

std::optional<std::string> refusalOf(const ReceptionRecord& record, const Target& target,
                                     const engine::Definition& grid) {
    if (!record.refusal.empty()) return record.refusal;
    if (!record.zsh || record.zsh->empty()) return labelOf(grid, "zsh") + "为空";
    const model::Table& table = model::table(target.table);
    if (auto why = notGbk(record.zsh, labelOf(grid, "zsh"))) return why;
    if (auto why = notGbk(record.jdjg, labelOf(grid, "jdjg"))) return why;
    if (auto why = tooWide(table, "zsh", record.zsh, labelOf(grid, "zsh"))) return why;
    if (auto why = tooWide(table, target.nameColumn, record.jdjg, labelOf(grid, "jdjg"))) return why;
    if (record.jyrq && record.jyrq->date < kEarliestPickable)
        return labelOf(grid, "jyrq") + "早于1601年1月1日：" + record.jyrq->toString();
    return massOutOfRange(record.zl, grid);
}

}  // namespace vandra::reception
