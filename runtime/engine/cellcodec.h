#pragma once
// Compact byte encoding of the cells of one row. A row is one run of bytes in
// which the cells follow each other: a tag byte, then a payload whose size
// depends on the value (a short text takes its length plus two). Nulls next
// to each other share one byte: an item fresh from the reception has most of
// its columns empty. This keeps a grid of a million rows near the size of its
// text, where a std::variant per cell would cost 48 bytes even for a null.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/values/value.h"

namespace vandra::engine {

// A row block from malloc, so that a cell that changes size is spliced in
// with realloc (often in place, in the allocator's slack) instead of copying
// the row into a fresh block.
struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
};
using RowBytes = std::unique_ptr<uint8_t, FreeBytes>;
RowBytes allocateBytes(size_t size);

// Large blocks that the bytes of many rows are placed in one after another,
// so that a fetched row costs its bytes and no allocation of its own. Rows
// placed here never change in place (a change copies the row out first); the
// blocks live as long as any arena that placed or shares them.
class RowArena {
public:
    const uint8_t* place(std::string_view bytes);
    // Keeps `other`'s blocks alive too (rows placed there moved to our holder).
    void share(const RowArena& other);
    void clear();

private:
    static constexpr size_t kBlockBytes = 256 * 1024;
    std::vector<std::shared_ptr<uint8_t[]>> blocks_;
    uint8_t* free_ = nullptr;  // in the last block this arena made itself
    size_t left_ = 0;
};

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
    // The finished row placed in `arena`.
    const uint8_t* placeIn(RowArena& arena);
    void clear() {
        bytes_.clear();
        nullRun_ = SIZE_MAX;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    size_t nullRun_ = SIZE_MAX;  // where the nulls just added are counted
};

// The byte layout of a cell. Stepping over cells is what every read and
// write of a row does first, so it is inline.
namespace layout {
enum Tag : uint8_t { kNull = 0, kText = 1, kSmallDecimal = 2, kBigDecimal = 3, kDateTime = 4 };
// 0x40 | n: n nulls in a row (2 to 63), one byte for all of them.
constexpr uint8_t kNullRun = 0x40, kMaxNullRun = 0x3F;
inline bool isNullRun(uint8_t tag) { return (tag & 0xC0) == kNullRun; }
// The columns an item of a row covers: a run of nulls several, a cell one.
inline int itemColumns(const uint8_t* item) { return isNullRun(*item) ? *item & kMaxNullRun : 1; }
// The one-byte null a column inside a run of nulls reads as.
extern const uint8_t kNullCell[1];

inline uint64_t getVarint(const uint8_t*& p) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}
// Decimal units are stored zigzagged, so small negative numbers stay short.
inline int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }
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
        default: return p;  // a null or a run of nulls
    }
}

// Bytes of a cell, or of a run of nulls.
inline size_t cellSize(const uint8_t* cell) { return size_t(nextCell(cell) - cell); }

// Reading one encoded cell of a row (column 0-based); a column inside a run
// of nulls reads as kNullCell.
const uint8_t* cellAt(const uint8_t* row, int column);
size_t rowSize(const uint8_t* row, int columns);
bool cellIsNull(const uint8_t* cell);
Value decodeCell(const uint8_t* cell);
// The text of a text cell without copying (empty for other kinds).
std::string_view cellText(const uint8_t* cell);
// Nulls and the usual decimals are decoded inline; other cells by cellDecimalOther.
inline NDecimal cellDecimal(const uint8_t* cell);
// The same, into `out`, where the value is built in place.
inline void readDecimal(const uint8_t* cell, NDecimal& out);
NDecimal cellDecimalOther(const uint8_t* cell);
NDateTime cellDateTime(const uint8_t* cell);
// True when the cell holds `v`: the same kind of value and equal (decimals
// by value, so 1.8 equals 1.80), without decoding the cell into a Value.
bool cellEquals(const uint8_t* cell, const Value& v);
// Ordering of two cells of the same column: null first, then by value.
int compareCells(const uint8_t* a, const uint8_t* b);

// The encoding of one value, valid until the next call on this thread.
std::string_view encodeCell(const Value& v);
// The longest encoding of a decimal: its tag, its scale and 16 bytes of units.
constexpr size_t kMaxDecimalCell = 2 + sizeof(__int128);
// Writes a decimal's cell into `out` (room for kMaxDecimalCell bytes); returns its size.
size_t encodeDecimal(const Decimal& d, uint8_t* out);

inline void readDecimal(const uint8_t* cell, NDecimal& out) {
    if (*cell == layout::kNull) {
        out.reset();
    } else if (*cell == layout::kSmallDecimal && cell[1] <= Decimal::kMaxScale) {
        const uint8_t* p = cell + 2;
        const uint64_t z = layout::getVarint(p);
        out.emplace(Decimal::SmallUnits{layout::unzigzag(z), cell[1]});
    } else {
        out = cellDecimalOther(cell);
    }
}

inline NDecimal cellDecimal(const uint8_t* cell) {
    NDecimal d;
    readDecimal(cell, d);
    return d;
}

}  // namespace vandra::engine
