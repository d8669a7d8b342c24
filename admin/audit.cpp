#include "admin/audit.h"

#include <atomic>
#include <cstdio>
#include <random>

#include "admin/session.h"
#include "runtime/engine/dataview.h"

namespace vandra::admin {
namespace {

const ColumnType T = ColumnType::Text, DT = ColumnType::DateTime;
// Rows per INSERT: few statements for a large save, under every driver's
// limit of parameters per statement (SQLite's oldest is 999).
constexpr size_t kRowsPerInsert = 64;

// The start of the numbers of rows written at `at`: the time first (so the
// numbers sort by time), then this process's random tag.
std::string numberPrefix(const DateTime& at) {
    static const unsigned long long tag = [] {
        std::random_device rd;
        return (static_cast<unsigned long long>(rd()) << 16 ^ rd()) & 0xffffffffffffULL;
    }();
    const std::string d = at.toString();  // yyyy-mm-dd hh:mm:ss
    char rest[16];
    std::snprintf(rest, sizeof rest, "-%012llx-", tag);
    return d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2) + d.substr(11, 2) + d.substr(14, 2) + d.substr(17, 2) +
           rest;
}

// A number no other row has: the prefix and this process's own count.
std::string nextNumber(const std::string& prefix) {
    static std::atomic<unsigned long> count{0};
    char digits[12];
    std::snprintf(digits, sizeof digits, "%08lu", count++ % 100000000UL);
    return prefix + digits;
}

Value textOrNull(const std::string& s) { return s.empty() ? Value() : Value(s); }

// Texts kept to the width of their column, so a long code-table value or
// note never fails the change it records.
std::string fit(std::string s, size_t width) {
    if (s.size() <= width) return s;  // a character never takes more room in GBK than in UTF-8
    while (gbkWidth(s) > width) {
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xc0) == 0x80) s.pop_back();
        if (!s.empty()) s.pop_back();  // the first byte of the last character
    }
    return s;
}

// What the rows of one statement share (bound once) and what each row has.
void appendShared(const AuditEntry& e, const DateTime& at, std::vector<ColumnType>& types, std::vector<Value>& values) {
    const std::string by = e.by.value_or(session().operatorCode());
    const Value shared[6] = {Value(at),         textOrNull(fit(by, 10)), textOrNull(workstation()),
                             Value(e.action),   textOrNull(e.table),     textOrNull(fit(e.note, 200))};
    static const ColumnType kTypes[6] = {DT, T, T, T, T, T};
    types.insert(types.end(), kTypes, kTypes + 6);
    values.insert(values.end(), shared, shared + 6);
}

void appendRow(const AuditEntry& e, const std::string& prefix, std::vector<ColumnType>& types,
               std::vector<Value>& values) {
    std::string columns;
    std::vector<std::optional<std::string>> before, after;
    for (const Change& c : e.changes) {
        columns += (columns.empty() ? "" : ",") + c.column;
        before.push_back(c.before);
        after.push_back(c.after);
    }
    const Value row[5] = {Value(nextNumber(prefix)),
                          Value(fit(e.key, 80)),  // part of the key: never null
                          textOrNull(fit(columns, 60)),
                          e.changes.empty() ? Value() : Value(fit(packValues(before), 200)),
                          e.changes.empty() ? Value() : Value(fit(packValues(after), 200))};
    types.insert(types.end(), 5, T);
    values.insert(values.end(), row, row + 5);
}

// Entries that differ only in their item and changes share one statement.
bool sameShared(const AuditEntry& a, const AuditEntry& b) {
    return a.action == b.action && a.table == b.table && a.note == b.note && a.by == b.by;
}

// One statement for `rows` rows: the shared values once, then five per row
// (the driver's work per bound value is most of an audit row's cost).
std::string insertSql(size_t rows) {
    std::string sql = "INSERT INTO czrz (sj, gh, gzz, dz, bm, bz, rzh, dx, lm, jz, xz) SELECT ?, ?, ?, ?, ?, ?, "
                      "v.column1, v.column2, v.column3, v.column4, v.column5 FROM (VALUES ";
    for (size_t r = 0; r < rows; ++r) sql += r ? ", (?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?)";
    return sql + ") AS v";
}

std::optional<std::string> textOf(const Value& v) { return asText(v); }

}  // namespace

const std::vector<std::string>& actions() {
    static const std::vector<std::string> all = {kLogin,   kLoginFailed,  kPriceChange, kSold,
                                                 kReturned, kCodeTableChange, kDeleted, kStocktakeEnd,
                                                 kBackup,  kRestore,      kAuthorised,  kTagsPrinted, kOperatorChange};
    return all;
}

DbStatus audit(Transaction& tx, const std::vector<AuditEntry>& entries) {
    const DateTime at = DateTime::now();
    const std::string prefix = numberPrefix(at);
    std::vector<ColumnType> types;
    std::vector<Value> values;
    for (size_t first = 0, rows = 0; first < entries.size(); first += rows) {
        rows = 1;
        while (first + rows < entries.size() && rows < kRowsPerInsert && sameShared(entries[first], entries[first + rows]))
            ++rows;
        types.clear();
        values.clear();
        appendShared(entries[first], at, types, values);
        for (size_t i = first; i < first + rows; ++i) appendRow(entries[i], prefix, types, values);
        Statement* st = tx.cached(insertSql(rows));
        if (!st || st->execute(types, values) < 0) return DbStatus::failed(tx.lastError());
    }
    return DbStatus::done();
}

DbStatus audit(Transaction& tx, const AuditEntry& entry) { return audit(tx, std::vector<AuditEntry>{entry}); }

namespace {

// The row's key as read, or as typed for a new row; parts joined by '/'.
std::string keyOf(const engine::DataView& view, long row) {
    std::string key;
    for (const auto& k : view.def().key) {
        const int c = view.def().columnIndex(k);
        if (c < 0) continue;
        Value v = view.originalItem(row, engine::ColumnIndex(c));
        if (isNull(v)) v = view.item(row, engine::ColumnIndex(c));
        key += (key.empty() ? "" : "/") + textOf(v).value_or("");
    }
    return key;
}

}  // namespace

std::optional<AuditEntry> deletedRow(const engine::DataView& view, long row) {
    const engine::Definition& def = view.def();
    AuditEntry e{.action = kDeleted, .table = def.table};
    bool stored = false;
    for (size_t c = 0; c < def.columns.size(); ++c) {
        const Value before = view.originalItem(row, engine::ColumnIndex(int(c)));
        // A row never saved has nothing as read beyond what was typed into it.
        stored = stored || (!isNull(before) && !view.isModified(row, engine::ColumnIndex(int(c))));
        e.changes.push_back({def.columns[c].name, textOf(before), std::nullopt});
    }
    if (!stored) return std::nullopt;
    e.key = keyOf(view, row);
    return e;
}

std::vector<AuditEntry> changedRows(const engine::DataView& view, const std::string& action,
                                    ColumnFilter columnWanted) {
    const engine::Definition& def = view.def();
    std::vector<int> watched;
    for (size_t c = 0; c < def.columns.size(); ++c)
        if (def.columns[c].writable && (!columnWanted || columnWanted(def.columns[c].name))) watched.push_back(int(c));
    std::vector<AuditEntry> out;
    const long rows = view.rowcount();
    for (long r = 1; r <= rows; ++r) {
        if (!view.isModified(r)) continue;
        AuditEntry e{.action = action, .table = def.table};
        for (int c : watched) {
            const engine::ColumnIndex ci(c);
            if (!view.isModified(r, ci)) continue;
            e.changes.push_back({def.columns[size_t(c)].name, textOf(view.originalItem(r, ci)), textOf(view.item(r, ci))});
        }
        if (e.changes.empty()) continue;
        e.key = keyOf(view, r);
        out.push_back(std::move(e));
    }
    return out;
}

std::string packValues(const std::vector<std::optional<std::string>>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        if (!values[i]) {
            out += "\\N";
            continue;
        }
        for (char ch : *values[i]) {
            if (ch == ',' || ch == '\\') out += '\\';
            out += ch;
        }
    }
    return out;
}

std::vector<std::optional<std::string>> unpackValues(const std::string& packed) {
    std::vector<std::optional<std::string>> out(1, std::string());
    for (size_t i = 0; i < packed.size(); ++i) {
        const char ch = packed[i];
        if (ch == ',') {
            out.emplace_back(std::string());
        } else if (ch == '\\' && i + 1 < packed.size()) {
            const char next = packed[++i];
            if (next == 'N') out.back().reset();
            else out.back()->push_back(next);
        } else if (out.back()) {
            out.back()->push_back(ch);
        }
    }
    return out;
}

}  // namespace vandra::admin
