#pragma once
// The entries of a grid's drop-down columns: the rows of each child
// definition, which the engine reads through the grid's transaction whenever
// the grid is retrieved. Lookups between stored values and shown texts.
#include <optional>
#include <string>

#include "runtime/engine/dataview.h"

namespace vandra::ui::grid {

class DropSources {
public:
    explicit DropSources(const engine::DataView& grid) : grid_(grid) {}

    // The child rows of a drop-down column; nullptr when the grid has none.
    const engine::DataView* rowsFor(const engine::DisplayColumn& column) const;

    // The child row (from 1) whose data column holds `stored`, or 0.
    long rowOf(const engine::DisplayColumn& column, const std::string& stored) const;
    // The value a child row (from 1) stores: its data column.
    std::optional<std::string> storedAt(const engine::DisplayColumn& column, long childRow) const;
    // The text shown for a stored value: the child's display column of the
    // matching row; the stored value itself when no row matches.
    std::string shownText(const engine::DisplayColumn& column, const std::string& stored) const;

private:
    const engine::DataView& grid_;
};

// Any column of a row as text (a data column may be a number); null when the
// column is unknown or the value null.
std::optional<std::string> textAt(const engine::DataView& rows, long row, const std::string& column);

}  // namespace vandra::ui::grid
