#include "engine/fetch.h"

#include <algorithm>

#include "db/odbc_call.h"

namespace vandra::engine {
namespace {

constexpr SQLULEN kBlockRows = 256;

// Adds a value read as text to the row, converted to the column's type. A
// value the database holds that does not convert (SQLite keeps anything)
// reads as null.
void addFetched(RowEncoder& e, ColumnType type, std::string_view text) {
    switch (type) {
        case ColumnType::Text: e.addText(text); return;
        case ColumnType::Decimal:
            if (auto d = Decimal::parse(text)) e.addDecimal(*d);
            else e.addNull();
            return;
        case ColumnType::DateTime:
            if (auto t = DateTime::parse(text)) e.addDateTime(*t);
            else e.addNull();
            return;
    }
}

std::vector<ColumnType> argumentTypes(const Definition& def) {
    std::vector<ColumnType> types;
    for (const auto& a : def.arguments) types.push_back(a.second);
    return types;
}

// Bytes a bound buffer gets for a column: a text of n GBK bytes takes at most
// 2n in UTF-8; the buffer is larger still, as the database may hold wider
// values than the definition says.
SQLLEN bufferSize(const ResultColumn& c) {
    if (c.type != ColumnType::Text || c.width <= 0) return 72;
    return std::max<SQLLEN>(4 * c.width + 8, 72);
}

// Fetches blocks of rows into column buffers. False when a value did not fit
// its buffer (`truncated` set) or on an error.
class BlockReader {
public:
    BlockReader(Transaction& tx, const Definition& def, const WorkProgress& progress)
        : tx_(tx), def_(def), progress_(progress) {}

    bool read(const Query& query, std::vector<StoredRow>& out, bool& truncated) {
        auto st = tx_.prepare(query.sql);
        if (!st->prepared()) return false;
        if (!bindColumns(st->handle())) return truncated = true, false;  // read it value by value
        if (st->execute(query.types, query.params) < 0) return false;
        for (;;) {
            const SQLRETURN rc = SQLFetch(st->handle());
            if (rc == SQL_NO_DATA) break;
            if (tx_.record(rc, SQL_HANDLE_STMT, st->handle()) != 0) return false;
            if (!takeBlock(out)) return truncated = true, false;
            report(progress_, long(out.size()), 0);
        }
        tx_.clearStatus();
        return true;
    }

private:
    // False when the driver cannot fetch blocks of rows into bound buffers.
    bool bindColumns(SQLHSTMT h) {
        if (!odbc::succeeded(SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN), 0)) ||
            !odbc::succeeded(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(kBlockRows), 0)) ||
            !odbc::succeeded(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0)))
            return false;
        const size_t n = def_.columns.size();
        sizes_.resize(n);
        buffers_.resize(n);
        lengths_.assign(n, std::vector<SQLLEN>(kBlockRows));
        for (size_t c = 0; c < n; ++c) {
            sizes_[c] = bufferSize(def_.columns[c]);
            buffers_[c].assign(size_t(sizes_[c]) * kBlockRows, '\0');
            const SQLRETURN rc = SQLBindCol(h, SQLUSMALLINT(c + 1), SQL_C_CHAR, buffers_[c].data(), sizes_[c],
                                            lengths_[c].data());
            if (tx_.record(rc, SQL_HANDLE_STMT, h) != 0) return false;
        }
        return true;
    }

    bool takeBlock(std::vector<StoredRow>& out) {
        for (SQLULEN r = 0; r < fetched_; ++r) {
            for (size_t c = 0; c < def_.columns.size(); ++c) {
                const SQLLEN len = lengths_[c][r];
                if (len == SQL_NULL_DATA) {
                    encoder_.addNull();
                    continue;
                }
                if (len == SQL_NO_TOTAL || len >= sizes_[c]) return false;
                const char* text = buffers_[c].data() + size_t(sizes_[c]) * r;
                addFetched(encoder_, def_.columns[c].type, {text, size_t(len)});
            }
            out.push_back({encoder_.take(), nullptr, 0, false});
        }
        return true;
    }

    Transaction& tx_;
    const Definition& def_;
    const WorkProgress& progress_;
    SQLULEN fetched_ = 0;
    std::vector<SQLLEN> sizes_;
    std::vector<std::string> buffers_;
    std::vector<std::vector<SQLLEN>> lengths_;
    RowEncoder encoder_;
};

// One value at a time: slower, but no value is too long for it.
bool readByCell(Transaction& tx, const Definition& def, const Query& query, std::vector<StoredRow>& out,
                const WorkProgress& progress) {
    auto st = tx.prepare(query.sql);
    if (!st->prepared() || st->execute(query.types, query.params) < 0) return false;
    RowEncoder e;
    while (st->fetch()) {
        for (size_t c = 0; c < def.columns.size(); ++c) {
            auto text = st->text(int(c + 1));
            if (tx.sqlcode < 0) return false;
            if (text) addFetched(e, def.columns[c].type, *text);
            else e.addNull();
        }
        out.push_back({e.take(), nullptr, 0, false});
        if (out.size() % 256 == 0) report(progress, long(out.size()), 0);
    }
    if (tx.sqlcode < 0) return false;
    tx.clearStatus();
    return true;
}

}  // namespace

long fetchRows(Transaction& tx, const Definition& def, const std::vector<Value>& arguments,
               std::vector<StoredRow>& out, const WorkProgress& progress) {
    out.clear();
    if (arguments.size() != def.arguments.size()) {
        tx.sqlcode = -1;
        tx.sqlerrtext = "检索参数个数不对：应有" + std::to_string(def.arguments.size()) + "个。";
        return -1;
    }
    return fetchQuery(tx, def, {selectSql(def, tx.dialect()), argumentTypes(def), arguments}, out, progress);
}

long fetchQuery(Transaction& tx, const Definition& def, const Query& query, std::vector<StoredRow>& out,
                const WorkProgress& progress) {
    out.clear();
    bool truncated = false;
    if (BlockReader(tx, def, progress).read(query, out, truncated)) return long(out.size());
    if (!truncated) return -1;
    out.clear();
    return readByCell(tx, def, query, out, progress) ? long(out.size()) : -1;
}

}  // namespace vandra::engine
