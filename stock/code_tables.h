#pragma once
// The six code tables that feed the drop-down lists, as the upkeep window
// offers them: each with its data view definition (model/definitions.cpp)
// and the name the operator chooses it by. Knows nothing of Qt.
#include <vector>

namespace vandra::stock {

struct CodeTable {
    const char* definition;  // "datawin_pmmc"
    const char* caption;     // "品名"
};

const std::vector<CodeTable>& codeTables();

}  // namespace vandra::stock
