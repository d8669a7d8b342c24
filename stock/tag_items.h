#pragma once
// The items a tag is printed for, read from a supplement window's grid or
// from the database, and what their tag shows: the certificate number, the
// name (pendants: 品名, else 名称; inlaid items: 金名 and 品名), the weight
// (inlaid: gold weight and stone weight where there is one) and the selling
// price.
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/unit_of_work.h"
#include "runtime/engine/dataview.h"
#include "stock/tag_page.h"

namespace vandra::stock {

struct TagItem {
    std::string zsh;
    bool inlaid = false;  // xql rather than gj
    std::optional<std::string> mc, pm;
    NDecimal zl, shz, sj;
};

// The selling price as the tag prints it, in yuan to the fen, rounded half
// away from zero as the grids show prices; nothing when there is none. A
// price that prints as 0.00 or less is no price for a tag.
NDecimal shownPrice(const TagItem& item);
bool hasPrintablePrice(const TagItem& item);

TagContent tagContent(const TagItem& item);

// The given rows (1-based) of a gj or xql grid.
std::vector<TagItem> itemsFromGrid(const engine::DataView& grid, const std::vector<long>& rows);

// The unsold items of gj or xql, ordered by certificate number; with a range,
// only those inspected from its first to its last second (both included).
struct InspectionRange {
    DateTime from, to;
};
// Read in a unit of work of its own inside the caller's claim.
DbStatus loadUnsoldItems(ConnectionClaim& claim, bool inlaid, const std::optional<InspectionRange>& range,
                         std::vector<TagItem>& items);

}  // namespace vandra::stock
