#pragma once
// The columns a definition shows, in display order: each with its result
// column and its display entry (entries naming no result column are skipped).
#include <vector>

#include "runtime/engine/definition.h"

namespace vandra::ui::grid {

struct ShownColumn {
    int result;      // index into def.columns
    size_t display;  // index into def.display
};

inline std::vector<ShownColumn> shownColumns(const engine::Definition& def) {
    std::vector<ShownColumn> shown;
    for (size_t i = 0; i < def.display.size(); ++i)
        if (const int result = def.columnIndex(def.display[i].column); result >= 0) shown.push_back({result, i});
    return shown;
}

}  // namespace vandra::ui::grid
