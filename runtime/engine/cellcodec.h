#pragma once
// Compact byte encoding of the cells of one row. A row is one heap block in
// which the cells follow each other: a tag byte, then a payload whose size
// depends on the value (a null takes one byte, a short text its length plus
// two). This keeps a grid of 100,000 rows near the size of its text, where a
// std::variant per cell would cost 48 bytes even for a null.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "values/value.h"

namespace vandra::engine {

// A row block from malloc, so that a cell that changes size is spliced in
// with realloc (often in place, in the allocator's slack) instead of copying
// the row into a fresh block.
struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
};
using RowBytes = std::unique_ptr<uint8_t, FreeBytes>;
RowBytes allocateBytes(size_t size);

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

// The byte layout of a cell. Stepping over cells is what every read and
// write of a row does first, so it is inline.
namespace layout {
enum Tag : uint8_t { kNull = 0, kText = 1, kSmallDecimal = 2, kBigDecimal = 3, kDateTime = 4 };

inline uint64_t getVarint(const uint8_t*& p) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}
}  // namespace layout

inline const uint8_t* nextCell(const uint8_t* p) {
    using namespace layout;
    switch (*p++) {
        case kText: {
            const uint64_t n = getVarint(p);
            return p + n;
        }
        case kSmallDecimal:
            ++p;
            getVarint(p);
            return p;
        case kBigDecimal: return p + 1 + sizeof(__int128);
        case kDateTime: return p + 5;
        default: return p;
    }
}

inline size_t cellSize(const uint8_t* cell) { return size_t(nextCell(cell) - cell); }

// Reading one encoded cell.
const uint8_t* cellAt(const uint8_t* row, int column);  // column 0-based
size_t rowSize(const uint8_t* row, int columns);
bool cellIsNull(const uint8_t* cell);
Value decodeCell(const uint8_t* cell);
// The text of a text cell without copying (empty for other kinds).
std::string_view cellText(const uint8_t* cell);
NDecimal cellDecimal(const uint8_t* cell);
NDateTime cellDateTime(const uint8_t* cell);
// True when the cell holds `v`: the same kind of value and equal (decimals
// by value, so 1.8 equals 1.80), without decoding the cell into a Value.
bool cellEquals(const uint8_t* cell, const Value& v);
// Ordering of two cells of the same column: null first, then by value.
int compareCells(const uint8_t* a, const uint8_t* b);

// The encoding of one value, valid until the next call on this thread.
std::string_view encodeCell(const Value& v);
// Replaces `oldSize` bytes at `at` of a block of `size` bytes by `with`,
// moving what follows; the block is reallocated only when its size changes.
void spliceBytes(RowBytes& block, size_t size, size_t at, size_t oldSize, std::string_view with);
RowBytes copyRow(const uint8_t* row, int columns);

}  // namespace vandra::engine
