#pragma once
// Compact byte encoding of the cells of one row. A row is one heap block in
// which the cells follow each other: a tag byte, then a payload whose size
// depends on the value (a null takes one byte, a short text its length plus
// two). This keeps a grid of 100,000 rows near the size of its text, where a
// std::variant per cell would cost 48 bytes even for a null.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "values/value.h"

namespace vandra::engine {

using RowBytes = std::unique_ptr<uint8_t[]>;

// Appends encoded cells; take() hands out the finished row block.
class RowEncoder {
public:
    void add(const Value& v);
    void addText(std::string_view text);
    void addDecimal(const Decimal& d);
    void addDateTime(const DateTime& t);
    void addNull();
    void addEncoded(const uint8_t* cell);  // copies a cell already encoded
    RowBytes take();
    void clear() { bytes_.clear(); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reading one encoded cell.
const uint8_t* cellAt(const uint8_t* row, int column);  // column 0-based
const uint8_t* nextCell(const uint8_t* cell);
size_t rowSize(const uint8_t* row, int columns);
bool cellIsNull(const uint8_t* cell);
Value decodeCell(const uint8_t* cell);
// The text of a text cell without copying (empty for other kinds).
std::string_view cellText(const uint8_t* cell);
NDecimal cellDecimal(const uint8_t* cell);
NDateTime cellDateTime(const uint8_t* cell);
// Ordering of two cells of the same column: null first, then by value.
int compareCells(const uint8_t* a, const uint8_t* b);

// A copy of `row` with the cell of `column` replaced by the encoding of `v`.
RowBytes replaceCell(const uint8_t* row, int columns, int column, const Value& v);
RowBytes copyRow(const uint8_t* row, int columns);

}  // namespace vandra::engine
