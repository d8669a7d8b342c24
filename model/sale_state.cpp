#include "model/sale_state.h"

namespace vandra::model {
namespace {

std::string column(const std::string& table) { return table + ".sc"; }

// Spaces removed from both ends, as SQL's TRIM does.
std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

BoundCondition unsoldCondition(const std::string& table) {
    const std::string sc = column(table);
    return {"(" + sc + " IS NULL OR TRIM(" + sc + ") = '' OR TRIM(" + sc + ") = ?)", {ColumnType::Text}, {kUnsold}};
}

BoundCondition soldCondition(const std::string& table) {
    const std::string sc = column(table);
    return {"(" + sc + " IS NOT NULL AND TRIM(" + sc + ") <> '' AND TRIM(" + sc + ") <> ?)", {ColumnType::Text},
            {kUnsold}};
}

bool isUnsold(const std::optional<std::string>& sc) {
    if (!sc) return true;
    const std::string state = trimmed(*sc);
    return state.empty() || state == kUnsold;
}

}  // namespace vandra::model
