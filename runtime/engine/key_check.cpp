/*
 * Checks a grid's keys before a save, returning the first Problem found or an empty one when all
 * pass. checkKeysBeforeSave makes two passes over rows 1 to rowcount: the first trims and
 * width-checks changed rows, maps every row's current key to catch repeats, and records the
 * retrieved keys that changed rows give up. The second pass needs that whole record to refuse a
 * changed row taking a key a later row still holds. Trimming writes into the grid itself, so the
 * check can alter the rows it is given.
 */
#include "runtime/engine/key_check.h"

#include <map>

#include "runtime/values/excerpt.h"

namespace vandra::engine {
namespace {

// Sets `length` to 1 for an ASCII blank, or 3 for the bytes of U+3000.
bool startsWithBlank(const std::string& s, size_t at, size_t& length) {
    static const std::string fullWidthSpace = "\xE3\x80\x80";
    if (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\r' || s[at] == '\n')) return length = 1, true;
    if (s.compare(at, fullWidthSpace.size(), fullWidthSpace) == 0) return length = fullWidthSpace.size(), true;
    return false;
}

bool endsWithBlank(const std::string& s, size_t end, size_t& length) {
    // The length check keeps a full-width space starting one byte before `end` from being taken as
    // a one-byte blank. For "a" followed by U+3000, `end` 4 steps back 3 to 1.
    if (end >= 1 && startsWithBlank(s, end - 1, length) && length == 1) return true;
    return end >= 3 && startsWithBlank(s, end - 3, length) && length == 3;
}

std::string labelOf(const Definition& def, const std::string& column, const std::string& unlabelled) {
    const std::string label = def.labelOf(column);
    // The definition gives back the column's own name when it has no label, so that name is
    // replaced by `unlabelled`.
    return label == column ? unlabelled : label;
}

Problem rowProblem(Problem::Kind kind, long row) {
    Problem p;
    p.kind = kind;
    p.row = row;
    return p;
}

// Trims the key cells of a changed row in the grid; a blank key is refused.
Problem trimKey(DataView& rows, long r, const std::string& unlabelled) {
    const Definition& def = rows.def();
    for (const auto& k : def.key) {
        // A null key reads as "" and is refused as blank.
        const std::string text = rows.getitemstring(r, k).value_or("");
        const std::string trimmed = trimBlanks(text);
        if (trimmed.empty()) {
            Problem p = rowProblem(Problem::Kind::BlankKey, r);
            p.column = labelOf(def, k, unlabelled);
            return p;
        }
        // Written back only when trimming removed something, so unchanged keys are not set again.
        if (trimmed != text) rows.setitem(r, k, Value(trimmed));
    }
    return {};
}

Problem widthProblem(const DataView& rows, long r, const std::string& unlabelled) {
    for (const auto& c : rows.def().columns) {
        if (c.type != ColumnType::Text || c.width <= 0) continue;
        const auto text = rows.getitemstring(r, c.name);
        // The width is counted in GBK bytes; text columns whose width is 0 or below are not
        // checked.
        if (text && gbkWidth(*text) > size_t(c.width)) {
            Problem p = rowProblem(Problem::Kind::TooWide, r);
            p.column = labelOf(rows.def(), c.name, unlabelled);
            p.width = c.width;
            p.text = excerpt(*text);
            return p;
        }
    }
    return {};
}

using Key = std::vector<std::string>;

Key keyOf(const DataView& rows, long r, bool retrieved) {
    Key key;
    for (const auto& k : rows.def().key) {
        // Retrieved keys come from the values as read, current ones from the grid's text; null
        // reads as "" either way.
        const Value v = retrieved ? rows.originalItem(r, ColumnIndex(rows.def().columnIndex(k))) : Value();
        key.push_back(retrieved ? asText(v).value_or("") : rows.getitemstring(r, k).value_or(""));
    }
    return key;
}

std::string shown(const Key& key) {
    std::string out;
    for (const auto& part : key) out += (out.empty() ? "" : "，") + excerpt(part);
    return out;
}

}  // namespace

std::string trimBlanks(const std::string& text) {
    size_t begin = 0, end = text.size(), length = 0;
    while (begin < end && startsWithBlank(text, begin, length)) begin += length;
    while (end > begin && endsWithBlank(text, end, length)) end -= length;
    return text.substr(begin, end - begin);
}

Problem checkKeysBeforeSave(DataView& rows, const std::string& unlabelled) {
    std::map<Key, long> current;   // each row's key as it will be saved
    std::map<Key, long> giving;    // retrieved keys that rows of this save change
    for (long r = 1; r <= rows.rowcount(); ++r) {
        if (rows.isModified(r)) {
            if (Problem p = trimKey(rows, r, unlabelled)) return p;
            if (Problem p = widthProblem(rows, r, unlabelled)) return p;
        }
        const Key key = keyOf(rows, r, false);
        // A failed emplace means an earlier row holds the key: rows 2 and 5 alike give RepeatedKey
        // at row 5, count 2.
        const auto [at, added] = current.emplace(key, r);
        if (!added) {
            Problem p = rowProblem(Problem::Kind::RepeatedKey, r);
            p.count = size_t(at->second);
            p.text = shown(key);
            return p;
        }
        if (rows.isModified(r)) {
            const Key before = keyOf(rows, r, true);
            // A retrieved key whose first part is empty is not recorded as given up.
            if (before != key && !before.front().empty()) giving.emplace(before, r);
        }
    }
    // Rows 1 and 3 swapping keys: row 1's new key is held by row 3, so KeyStillHeld at row 1,
    // count 3.
    for (long r = 1; r <= rows.rowcount(); ++r) {
        if (!rows.isModified(r)) continue;
        const Key key = keyOf(rows, r, false);
        const auto held = giving.find(key);
        // Rows are saved in order: a key a later row gives up is still taken when this row is written.
        if (held != giving.end() && held->second > r) {
            Problem p = rowProblem(Problem::Kind::KeyStillHeld, r);
            p.count = size_t(held->second);
            p.text = shown(key);
            return p;
        }
    }
    return {};
}

}  // namespace vandra::engine
