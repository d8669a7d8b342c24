#pragma once
// Code 128 symbols for the price tags, encoded by libzint (its vector
// output), never drawn from tables of our own. A symbol is kept as its bars
// in module units, so the tag layout can give each module a whole number of
// printer dots: bars that fall between dots blur and stop scanning.
#include <string>
#include <vector>

namespace vandra::stock {

struct Code128 {
    struct Bar {
        int x = 0, width = 0;  // in modules, from the symbol's left edge
    };
    int modules = 0;           // width of the symbol without its quiet zones
    std::vector<Bar> bars;
    std::string error;         // libzint's text when the text cannot be encoded

    bool ok() const { return error.empty() && modules > 0; }
};

// Modules of clear space each side of a symbol, as the standard asks.
inline constexpr int kQuietModules = 10;

Code128 encodeCode128(const std::string& text);

}  // namespace vandra::stock
