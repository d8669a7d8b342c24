#pragma once
// The result columns a definition shows, in display order (display entries
// naming no result column are skipped).
#include <vector>

#include "engine/definition.h"

namespace vandra::ui::grid {

inline std::vector<int> shownColumns(const engine::Definition& def) {
    std::vector<int> shown;
    for (const auto& display : def.display)
        if (const int result = def.columnIndex(display.column); result >= 0) shown.push_back(result);
    return shown;
}

}  // namespace vandra::ui::grid
