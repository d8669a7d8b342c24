#pragma once
// The six code tables that feed the drop-down lists, as the upkeep window
// offers them: each with its data view definition (model/definitions.cpp)
// and the name the operator chooses it by; and the check of a grid's keys
// before a save (an empty key, one held by two rows or a text too wide is
// refused, naming the row). Knows nothing of Qt.
#include <optional>
#include <string>
#include <vector>

#include "runtime/engine/dataview.h"

namespace vandra::stock {

struct CodeTable {
    const char* definition;  // "datawin_pmmc"
    const char* caption;     // "品名"
};

const std::vector<CodeTable>& codeTables();

// The first row whose key is empty or repeats an earlier row's key, or with
// a text wider than its column (GBK bytes), worded for the operator
// ("第3行与第1行重复：金"); nullopt when all are sound. A column without a
// label of its own is named by `tableCaption`.
std::optional<std::string> rowProblem(const engine::DataView& rows, const std::string& tableCaption);

}  // namespace vandra::stock
