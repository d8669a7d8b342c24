#include "runtime/engine/fetch.h"

#include <algorithm>

#include "runtime/db/odbc_call.h"

namespace vandra::engine {
namespace {

constexpr SQLULEN kBlockRows = 256;
constexpr size_t kCursorRows = 8192;  // rows per part read through a cursor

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

    bool read(const Query& query, RowBatch& out, bool& truncated) {
        const Dialect::CursorSql cursor =
            query.fewRows ? Dialect::CursorSql{} : tx_.dialect().cursorFor(query.sql, kCursorRows);
        if (!cursor.empty()) return readThroughCursor(cursor, query, out, truncated);
        auto st = tx_.prepare(query.sql);
        if (!st->prepared()) return false;
        if (!bindColumns(st->handle())) return truncated = true, false;  // read it value by value
        if (st->execute(query.types, query.params) < 0) return false;
        if (readResult(st->handle(), out, truncated) < 0) return false;
        tx_.clearStatus();
        return true;
    }

private:
    // The result in parts of kCursorRows rows, so that neither the driver nor
    // the server's answer ever holds more than one part.
    bool readThroughCursor(const Dialect::CursorSql& cursor, const Query& query, RowBatch& out,
                           bool& truncated) {
        auto declare = tx_.prepare(cursor.declare);
        if (!declare->prepared() || declare->execute(query.types, query.params) < 0) return false;
        declare->closeCursor();
        auto next = tx_.prepare(cursor.fetch);
        bool ok = next->prepared();
        if (ok && !bindColumns(next->handle())) ok = false, truncated = true;
        // A part shorter than asked for is the last one.
        for (long part = long(kCursorRows); ok && part == long(kCursorRows);) {
            ok = next->execute() >= 0 && (part = readResult(next->handle(), out, truncated)) >= 0;
            next->closeCursor();
        }
        if (!ok) {
            const DbError why = tx_.lastError();
            tx_.execute(cursor.close);  // ends it for a fallback read; the failure stays the one reported
            tx_.record(DbStatus::failed(why));
            return false;
        }
        if (tx_.execute(cursor.close) != 0) return false;
        tx_.clearStatus();
        return true;
    }

    // Reads one result's rows in blocks; their number, or -1.
    long readResult(SQLHSTMT h, RowBatch& out, bool& truncated) {
        long rows = 0;
        for (;;) {
            const SQLRETURN rc = SQLFetch(h);
            if (rc == SQL_NO_DATA) return rows;
            if (tx_.record(rc, SQL_HANDLE_STMT, h) != 0) return -1;
            if (!takeBlock(out)) return truncated = true, -1;
            rows += long(fetched_);
            report(progress_, long(out.rows.size()), 0);
        }
    }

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

    bool takeBlock(RowBatch& out) {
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
            out.rows.push_back(StoredRow::placed(encoder_.placeIn(out.arena), false));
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
bool readByCell(Transaction& tx, const Definition& def, const Query& query, RowBatch& out,
                const WorkProgress& progress) {
    auto st = tx.prepare(query.sql);
    if (!st->prepared() || st->execute(query.types, query.params) < 0) return false;
    RowEncoder e;
    while (st->fetch()) {
        for (size_t c = 0; c < def.columns.size(); ++c) {
            auto text = st->text(int(c + 1));
            if (tx.sqlcode() < 0) return false;
            if (text) addFetched(e, def.columns[c].type, *text);
            else e.addNull();
        }
        out.rows.push_back(StoredRow::placed(e.placeIn(out.arena), false));
        if (out.rows.size() % 256 == 0) report(progress, long(out.rows.size()), 0);
    }
    if (tx.sqlcode() < 0) return false;
    tx.clearStatus();
    return true;
}

}  // namespace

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

long fetchRows(Transaction& tx, const Definition& def, const std::vector<Value>& arguments,
               RowBatch& out, const WorkProgress& progress) {
    out = {};
    if (arguments.size() != def.arguments.size()) {
        // ODBC's own state for a wrong number of parameters.
        tx.record(DbStatus::failed(DbError{"07001", 0, "wrong number of retrieval arguments"}));
        return -1;
    }
    return fetchQuery(tx, def, {selectSql(def, tx.dialect()), argumentTypes(def), arguments}, out, progress);
}

long fetchQuery(Transaction& tx, const Definition& def, const Query& query, RowBatch& out,
                const WorkProgress& progress) {
    out = {};
    bool truncated = false;
    if (BlockReader(tx, def, progress).read(query, out, truncated)) return long(out.rows.size());
    if (!truncated) return -1;
    out = {};
    return readByCell(tx, def, query, out, progress) ? long(out.rows.size()) : -1;
}

}  // namespace vandra::engine
