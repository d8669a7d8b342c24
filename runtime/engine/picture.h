#pragma once
// Reading a display column's format picture, as the grid and the export both
// show numbers by it: "[general]", fixed places ("0.000") or grouped ("#,##0.00").
#include <string>

namespace vandra::engine::picture {

inline bool isGeneral(const std::string& f) { return f.empty() || f == "[general]" || f == "[General]"; }

// Pictures of zeros only: "0.000" has 3 places; -1 for anything else.
inline int fixedPlaces(const std::string& f) {
    if (f.empty() || f.find_first_not_of("0.") != std::string::npos) return -1;
    const auto point = f.find('.');
    return point == std::string::npos ? 0 : int(f.size() - point - 1);
}

inline bool isGrouped(const std::string& f) {
    return f.find(',') != std::string::npos && f.find('#') != std::string::npos;
}

// Places after the point of any picture.
inline int places(const std::string& f) {
    const auto point = f.find('.');
    return point == std::string::npos ? 0 : int(f.size() - point - 1);
}

}  // namespace vandra::engine::picture
