#pragma once
// One certificate record as the reception save reads it from a grid row, the
// item table its category sends it to, and the checks made before it is sent.
#include <optional>
#include <string>

#include "runtime/engine/definition.h"
#include "runtime/values/value.h"

namespace vandra::reception {

struct ReceptionRecord {
    std::optional<std::string> syh;   // category: decides the table
    std::optional<std::string> zsh;   // certificate number
    std::optional<std::string> jdjg;  // inspection conclusion: the item's name
    NDecimal zl;                      // mass
    NDateTime jyrq;                   // inspection date
    std::string refusal;              // set when a field could not be read as its type
};

// The item table of a category and the column that takes the item's name.
struct Target {
    std::string table;
    std::string nameColumn;
};

// "镶嵌" goes to xql (name in bsmc), "挂件" to gj (name in mc); the whole text
// is compared, unchanged. Any other text, or none, has no target.
std::optional<Target> targetOf(const std::optional<std::string>& syh);

// Reads a mass held as text: empty or null gives null; text that is not a
// number leaves the mass null and sets the record's refusal.
void readMassText(ReceptionRecord& record, const std::optional<std::string>& text, const engine::Definition& grid);

// Why the record cannot go into the target table, or nothing when it fits:
// a missing certificate number, a character GBK lacks, a text wider than the
// target column, an inspection date no date picker can show, a negative mass
// or one that does not fit the decimal columns. Labels come from the grid's
// definition.
std::optional<std::string> refusalOf(const ReceptionRecord& record, const Target& target,
                                     const engine::Definition& grid);

// The grid's label of a column (the column name when it has none).
std::string labelOf(const engine::Definition& grid, const std::string& column);

}  // namespace vandra::reception
