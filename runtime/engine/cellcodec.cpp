/*
 * Encodes the cells of a row as tagged byte runs and reads them back. RowEncoder appends cells to
 * one growing string and folds neighbouring nulls into a single run byte. It then hands the row
 * out as a malloc block (take) or copies it into a RowArena (placeIn). Readers walk a row with
 * itemColumns and nextCell: cellAt finds a column, and the typed readers return text, decimal or
 * date-time without building a Value. encodeCell reuses one thread-local encoder, so the view it
 * returns lasts only until the next call on that thread.
 */
#include "runtime/engine/cellcodec.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vandra::engine {
namespace {

using namespace layout;

// Seven bits per byte, lowest group first, with the high bit set on every byte but the last; for
// example 300 is written as 0xAC 0x02.
void putVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(char(uint8_t(v) | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so a small negative needs as few varint bytes as a small
// positive; for example -3 becomes 5.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }

// Year..second in 40 bits: 14 bits year, 4 month, 5 day, 5 hour, 6 minute, 6 second.
uint64_t packDateTime(const DateTime& t) {
    // Only the year is masked. The later fields are shifted in as they are, so each must already
    // fit its width (month 1-12 in 4 bits, minute 0-59 in 6).
    uint64_t v = uint64_t(t.date.year & 0x3FFF);
    v = (v << 4) | uint64_t(t.date.month);
    v = (v << 5) | uint64_t(t.date.day);
    v = (v << 5) | uint64_t(t.time.hour);
    v = (v << 6) | uint64_t(t.time.minute);
    v = (v << 6) | uint64_t(t.time.second);
    return v;
}

// Fields come off in reverse order of packing, the second from the lowest 6 bits first.
DateTime unpackDateTime(uint64_t v) {
    DateTime t;
    t.time.second = int(v & 0x3F), v >>= 6;
    t.time.minute = int(v & 0x3F), v >>= 6;
    t.time.hour = int(v & 0x1F), v >>= 5;
    t.date.day = int(v & 0x1F), v >>= 5;
    t.date.month = int(v & 0xF), v >>= 4;
    t.date.year = int(v & 0x3FFF);
    return t;
}

// Needs only operator<, so the same helper orders string_views, DateTimes, Decimals and raw tag
// bytes.
template <class T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// The single null byte that cellAt returns for a column inside a run of nulls, because the run
// byte itself covers several columns.
const uint8_t layout::kNullCell[1] = {kNull};

// ------------------------------------------------------------------ arena

const uint8_t* RowArena::place(std::string_view bytes) {
    // A new block is started when the bytes do not fit in what is left or there is no block yet. A
    // row larger than kBlockBytes gets a block of exactly its size. The unused tail of the old
    // block is abandoned, but rows already in it stay valid because blocks_ still holds it.
    if (bytes.size() > left_ || !free_) {
        const size_t size = std::max(kBlockBytes, bytes.size());
        std::shared_ptr<uint8_t[]> block(new uint8_t[size]);
        free_ = block.get();
        left_ = size;
        blocks_.push_back(std::move(block));
    }
    uint8_t* at = free_;
    // An empty view may have a null data pointer, and memcpy is undefined on a null pointer even
    // for zero bytes.
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    free_ += bytes.size();
    left_ -= bytes.size();
    return at;
}

// Copying the shared_ptrs only extends the blocks' lifetime; free_ and left_ are untouched, so new
// rows never land in a shared block. Sharing with itself is skipped so no block is listed twice.
void RowArena::share(const RowArena& other) {
    if (&other != this) blocks_.insert(blocks_.end(), other.blocks_.begin(), other.blocks_.end());
}

// Drops only this arena's references; blocks also held by another arena that shared them stay
// alive.
void RowArena::clear() {
    blocks_.clear();
    free_ = nullptr;
    left_ = 0;
}

// ------------------------------------------------------------------ encoding

void RowEncoder::addNull() {
    // nullRun_ is the offset of the null byte just written, or SIZE_MAX after a non-null cell. A
    // second null turns kNull into 0x42, a third into 0x43, and so on up to 63. After that a fresh
    // null byte starts a new run.
    if (nullRun_ != SIZE_MAX) {
        auto& tag = reinterpret_cast<uint8_t&>(bytes_[nullRun_]);
        const int n = tag == kNull ? 1 : tag & kMaxNullRun;
        if (n < kMaxNullRun) {
            tag = uint8_t(kNullRun | (n + 1));
            return;
        }
    }
    nullRun_ = bytes_.size();
    bytes_.push_back(char(kNull));
}

void RowEncoder::addText(std::string_view text) {
    // Forgetting the run keeps a later null from being counted into a run that lies before this
    // cell.
    nullRun_ = SIZE_MAX;
    bytes_.push_back(char(kText));
    putVarint(bytes_, text.size());
    bytes_.append(text);
}

// Units that fit in int64 are stored zigzagged as a varint after the tag and a one-byte scale;
// wider ones as the raw 16 bytes in host order. For example, units 180 with scale 2 give the bytes
// 02 02 E8 02.
size_t encodeDecimal(const Decimal& d, uint8_t* out) {
    const __int128 u = d.units();
    out[1] = uint8_t(d.scale());
    if (u < INT64_MIN || u > INT64_MAX) {
        out[0] = kBigDecimal;
        std::memcpy(out + 2, &u, sizeof u);
        return kMaxDecimalCell;
    }
    out[0] = kSmallDecimal;
    uint64_t v = zigzag(int64_t(u));
    size_t n = 2;
    for (; v >= 0x80; v >>= 7) out[n++] = uint8_t(v) | 0x80;
    out[n++] = uint8_t(v);
    return n;
}

void RowEncoder::addDecimal(const Decimal& d) {
    nullRun_ = SIZE_MAX;
    // Sized for the longest decimal cell, so encodeDecimal cannot write past it.
    uint8_t cell[kMaxDecimalCell];
    bytes_.append(reinterpret_cast<const char*>(cell), encodeDecimal(d, cell));
}

void RowEncoder::addDateTime(const DateTime& t) {
    nullRun_ = SIZE_MAX;
    bytes_.push_back(char(kDateTime));
    const uint64_t v = packDateTime(t);
    // The five low bytes of the 40-bit packed value, lowest first, whatever the host byte order.
    for (int i = 0; i < 5; ++i) bytes_.push_back(char(uint8_t(v >> (8 * i))));
}

// Any alternative other than text, decimal or date-time is stored as null.
void RowEncoder::add(const Value& v) {
    if (auto s = std::get_if<std::string>(&v)) addText(*s);
    else if (auto d = std::get_if<Decimal>(&v)) addDecimal(*d);
    else if (auto t = std::get_if<DateTime>(&v)) addDateTime(*t);
    else addNull();
}

// A null or a run is added again null by null, so it merges with neighbouring nulls of the row
// being built and keeps its column count. Any other cell is copied byte for byte.
void RowEncoder::addEncoded(const uint8_t* cell) {
    if (*cell == kNull || isNullRun(*cell)) {
        for (int n = itemColumns(cell); n > 0; --n) addNull();
        return;
    }
    nullRun_ = SIZE_MAX;
    bytes_.append(reinterpret_cast<const char*>(cell), size_t(nextCell(cell) - cell));
}

// Uses malloc because RowBytes releases with std::free. A zero size asks for one byte so that an
// empty row still gets a real pointer.
RowBytes allocateBytes(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return RowBytes(static_cast<uint8_t*>(p));
}

RowBytes RowEncoder::take() {
    RowBytes row = allocateBytes(bytes_.size());
    std::memcpy(row.get(), bytes_.data(), bytes_.size());
    clear();
    return row;
}

const uint8_t* RowEncoder::placeIn(RowArena& arena) {
    const uint8_t* row = arena.place(bytes_);
    clear();
    return row;
}

// ------------------------------------------------------------------ decoding

const uint8_t* cellAt(const uint8_t* row, int column) {
    // Subtracts the columns each item covers until the target falls inside one. For items [run of
    // 3, text], column 2 gives kNullCell and column 3 gives the text cell. There is no bound
    // check: the column must be below the row's column count.
    for (;;) {
        const int n = itemColumns(row);
        if (column < n) return n > 1 ? kNullCell : row;
        column -= n;
        row = nextCell(row);
    }
}

// Steps over whole items until `columns` columns are covered; the pointer difference is the row's
// byte length.
size_t rowSize(const uint8_t* row, int columns) {
    const uint8_t* p = row;
    for (int c = 0; c < columns; c += itemColumns(p), p = nextCell(p)) {
    }
    return size_t(p - row);
}

bool cellIsNull(const uint8_t* cell) { return *cell == kNull; }

// The view points into the row's own bytes and stays valid only while they do.
std::string_view cellText(const uint8_t* cell) {
    if (*cell != kText) return {};
    const uint8_t* p = cell + 1;
    const uint64_t n = getVarint(p);
    return {reinterpret_cast<const char*>(p), size_t(n)};
}

// Covers what readDecimal does not decode inline: small decimals whose scale exceeds
// Decimal::kMaxScale, 16-byte decimals, and text parsed as a decimal. Date-time and null cells
// give nullopt.
NDecimal cellDecimalOther(const uint8_t* cell) {
    const uint8_t* p = cell + 1;
    if (*cell == kSmallDecimal) {
        const int scale = *p++;
        return Decimal::fromUnits(unzigzag(getVarint(p)), scale);
    }
    if (*cell == kBigDecimal) {
        const int scale = *p++;
        __int128 u;
        std::memcpy(&u, p, sizeof u);
        return Decimal::fromUnits(u, scale);
    }
    if (*cell == kText) return Decimal::parse(cellText(cell));
    return std::nullopt;
}

NDateTime cellDateTime(const uint8_t* cell) {
    if (*cell == kDateTime) {
        uint64_t v = 0;
        for (int i = 0; i < 5; ++i) v |= uint64_t(cell[1 + i]) << (8 * i);
        return unpackDateTime(v);
    }
    if (*cell == kText) return DateTime::parse(cellText(cell));
    return std::nullopt;
}

// A null byte falls to the default case and decodes as an empty Value.
Value decodeCell(const uint8_t* cell) {
    switch (*cell) {
        case kText: return std::string(cellText(cell));
        case kSmallDecimal:
        case kBigDecimal: return *cellDecimal(cell);
        case kDateTime: return *cellDateTime(cell);
        default: return {};
    }
}

// Null sorts before any value. Two texts compare bytewise and two date-times by time. Otherwise
// two cells that both read as decimals, text included, compare numerically, so text "10" is
// greater than decimal 9. When either side does not read as a decimal, the tag bytes decide.
int compareCells(const uint8_t* a, const uint8_t* b) {
    const bool an = cellIsNull(a), bn = cellIsNull(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (*a == kText && *b == kText) return threeWay(cellText(a), cellText(b));
    if (*a == kDateTime && *b == kDateTime) return threeWay(*cellDateTime(a), *cellDateTime(b));
    if (auto x = cellDecimal(a), y = cellDecimal(b); x && y) return threeWay(*x, *y);
    return threeWay(*a, *b);
}

// The cell and the value must be of the same kind: a text cell never equals a Decimal, even one
// with the same digits.
bool cellEquals(const uint8_t* cell, const Value& v) {
    switch (*cell) {
        case kText: {
            const auto* s = std::get_if<std::string>(&v);
            return s && cellText(cell) == *s;
        }
        case kSmallDecimal:
        case kBigDecimal: {
            const auto* d = std::get_if<Decimal>(&v);
            return d && *cellDecimal(cell) == *d;
        }
        case kDateTime: {
            const auto* t = std::get_if<DateTime>(&v);
            return t && *cellDateTime(cell) == *t;
        }
        default: return isNull(v);
    }
}

std::string_view encodeCell(const Value& v) {
    // thread_local keeps one buffer per thread, so repeated calls do not allocate and calls on
    // different threads do not overwrite each other.
    thread_local RowEncoder cell;
    cell.clear();
    cell.add(v);
    return cell.bytes();
}

}  // namespace vandra::engine
