#include "runtime/engine/save.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <map>
#include <memory>
#include <span>

#include "runtime/engine/updatesql.h"
#include "runtime/values/excerpt.h"
#include "runtime/values/gbkchars.h"

namespace vandra::engine {
namespace {

uint64_t bit(size_t column) { return uint64_t(1) << column; }

std::string labelOf(const Definition& def, size_t column) { return def.labelOf(def.columns[column].name); }

// The row's key as it was retrieved (or as typed, for a new row), each value shortened.
std::vector<Problem::KeyPart> keyOf(const Definition& def, const RowStore& rows, size_t row) {
    std::vector<Problem::KeyPart> out;
    for (const auto& k : def.key) {
        const int c = def.columnIndex(k);
        if (c < 0) continue;
        auto key = asText(decodeCell(rows.originalCell(row, c)));
        if (key) key = excerpt(*key);
        out.emplace_back(labelOf(def, size_t(c)), std::move(key));
    }
    return out;
}

class RowSaver {
public:
    RowSaver(Transaction& tx, const Definition& def, const RowStore& rows, Problem& error,
             const WorkProgress& progress)
        : tx_(tx), def_(def), rows_(rows), error_(error), progress_(progress) {
        for (size_t c = 0; c < def.columns.size(); ++c)
            if (def.columns[c].writable) writable_ |= bit(c);
        for (const auto& k : def.key) {
            const int c = def.columnIndex(k);
            if (c < 0) continue;
            keyColumns_.push_back(c);
            keyMask_ |= bit(size_t(c));
        }
    }

    bool checkAll() {
        if (keyColumns_.empty()) {
            error_ = Problem{.kind = Problem::Kind::NoKey, .definition = def_.name};
            return false;
        }
        for (size_t r = 0; r < rows_.size(); ++r)
            for (size_t c = 0; c < def_.columns.size(); ++c)
                if ((columnsToWrite(r) & bit(c)) && !checkFits(r, c)) return false;
        return true;
    }

    // Where the dialect batches, the updates that keep their key go first, in batches of
    // rows with the same changed columns; then, one statement per row in row
    // order, the updates that change a key (so keys that swap or chain never
    // meet inside one statement); then the inserts, in batches of rows with the
    // same columns. Batched updates neither take nor give up a key, and every
    // key an update gives up is free before the inserts. Elsewhere every row
    // has its own statement, in row order.
    bool sendAll() {
        std::map<uint64_t, std::vector<size_t>> updates, inserts;  // by changed columns
        std::vector<size_t> single;
        const bool batching = tx_.dialect().batchesUpdates();
        for (size_t r = 0; r < rows_.size(); ++r) {
            const uint64_t columns = columnsToWrite(r);
            if (!columns) continue;
            const bool appended = rows_.row(r).appended();
            if (batching && appended) inserts[columns].push_back(r);
            else if (batching && !(columns & keyMask_)) updates[columns].push_back(r);
            else single.push_back(r);
        }
        total_ = long(single.size());
        for (const auto& [columns, group] : updates) total_ += long(group.size());
        for (const auto& [columns, group] : inserts) total_ += long(group.size());
        for (const auto& [columns, group] : updates)
            if (!sendBatches(columns, group)) return false;
        for (size_t r : single) {
            if (!(rows_.row(r).appended() ? insertRow(r, columnsToWrite(r)) : updateRow(r, columnsToWrite(r))))
                return false;
            if (!advance(1)) return false;
        }
        for (const auto& [columns, group] : inserts)
            if (!insertBatches(columns, group)) return false;
        return true;
    }

private:
    // Counts rows sent; false when the operator has asked the save to stop.
    bool advance(long rows) {
        done_ += rows;
        if (report(progress_, done_, total_)) return true;
        error_ = Problem{.kind = Problem::Kind::SaveCancelled};
        return false;
    }

    // Changed writable columns; for an appended row its non-null writable and
    // key columns (a new row carries its key even where a save may not change it).
    uint64_t columnsToWrite(size_t r) const {
        const StoredRow& row = rows_.row(r);
        if (!row.appended()) return row.modified() & writable_;
        uint64_t set = 0;
        for (size_t c = 0; c < def_.columns.size(); ++c)
            if (((writable_ | keyMask_) & bit(c)) && !cellIsNull(rows_.cell(r, int(c)))) set |= bit(c);
        return set;
    }

    // A problem of row r (from 0) in column c.
    Problem rowProblem(Problem::Kind kind, size_t r, size_t c) const {
        const ResultColumn& col = def_.columns[c];
        return Problem{.kind = kind, .row = long(r + 1), .column = labelOf(def_, c), .key = keyOf(def_, rows_, r),
                       .width = col.width, .precision = col.precision, .scale = col.scale};
    }

    bool checkFits(size_t r, size_t c) {
        const ResultColumn& col = def_.columns[c];
        const uint8_t* cell = rows_.cell(r, int(c));
        if (cellIsNull(cell)) return true;
        if (col.type == ColumnType::Text) {
            if (const auto odd = firstNonGbkCharacter(cellText(cell))) {
                error_ = rowProblem(Problem::Kind::NotGbk, r, c);
                error_.text = excerpt(*odd);
                return false;
            }
        }
        if (col.type == ColumnType::Text && col.width > 0 && gbkWidth(cellText(cell)) > size_t(col.width)) {
            error_ = rowProblem(Problem::Kind::TooWide, r, c);
            return false;
        }
        if (col.type == ColumnType::Decimal && !cellDecimal(cell)->fits(col.precision, col.scale)) {
            error_ = rowProblem(Problem::Kind::OutOfRange, r, c);
            return false;
        }
        return true;
    }

    Statement* statement(std::map<uint64_t, std::unique_ptr<Statement>>& cache, uint64_t columns,
                         const std::string& sql) {
        auto& st = cache[columns];
        if (!st) st = tx_.prepare(sql);
        return st.get();
    }

    // "INSERT INTO t (a, b) VALUES (?, ?), (?, ?)": `rows` rows of the columns.
    std::string insertSql(uint64_t columns, size_t rows = 1) const {
        std::string names, marks;
        for (size_t c = 0; c < def_.columns.size(); ++c) {
            if (!(columns & bit(c))) continue;
            names += (names.empty() ? "" : ", ") + def_.columns[c].name;
            marks += marks.empty() ? "?" : ", ?";
        }
        std::string sql = "INSERT INTO " + def_.table + " (" + names + ") VALUES ";
        for (size_t r = 0; r < rows; ++r) sql += (r ? ", (" : "(") + marks + ")";
        return sql;
    }

    void param(size_t c, const uint8_t* cell) {
        types_.push_back(def_.columns[c].type);
        values_.push_back(decodeCell(cell));
    }

    bool updateRow(size_t r, uint64_t columns) {
        const UpdateColumns u = updateColumns(def_, columns);
        types_.clear();
        values_.clear();
        appendUpdateParams(def_, rows_, r, u, types_, values_);
        Statement* st = statement(updates_, columns, rowUpdateSql(def_, u, tx_.dialect()));
        const int code = st->prepared() ? st->execute(types_, values_) : -1;
        if (code < 0) return failed(r);
        if (code == 100 || st->rowCount() == 0) return changedElsewhere(r);
        return true;
    }

    // Sends the rows of `group` in batches as large as the dialect takes for
    // `paramsPerRow` parameters a row, counting each batch sent.
    template <class Send>
    bool inBatches(const std::vector<size_t>& group, size_t paramsPerRow, Send send) {
        const size_t size = std::max<size_t>(1, tx_.dialect().rowsPerBatch(paramsPerRow));
        for (size_t first = 0; first < group.size(); first += size) {
            const std::span<const size_t> batch(group.data() + first, std::min(size, group.size() - first));
            if (!send(batch) || !advance(long(batch.size()))) return false;
        }
        return true;
    }

    bool sendBatches(uint64_t columns, const std::vector<size_t>& group) {
        const UpdateColumns u = updateColumns(def_, columns);
        return inBatches(group, u.paramsPerRow(), [&](std::span<const size_t> batch) { return sendBatch(columns, u, batch); });
    }

    // One UPDATE for the batch; its result names the rows it found,
    // and the first row it did not find fails the save. When the statement
    // itself fails, the driver has undone just that statement: the rows are
    // sent one at a time, so the message names the row at fault.
    bool sendBatch(uint64_t columns, const UpdateColumns& u, std::span<const size_t> batch) {
        types_.clear();
        values_.clear();
        for (size_t r : batch) appendUpdateParams(def_, rows_, r, u, types_, values_);
        Statement* st = batchStatement(columns, u, batch.size());
        const int code = st->prepared() ? st->execute(types_, values_) : -1;
        if (code < 0) {
            for (size_t r : batch)
                if (!updateRow(r, columns)) return false;
            return true;
        }
        std::vector<bool> found(batch.size());
        if (code == 0 && !readFound(*st, found)) return failed(batch.front());
        for (size_t i = 0; i < batch.size(); ++i)
            if (!found[i]) return changedElsewhere(batch[i]);
        return true;
    }

    // Marks the rows whose numbers (from 1) the statement returned.
    bool readFound(Statement& st, std::vector<bool>& found) {
        while (st.fetch()) {
            const auto number = st.text(1);
            size_t i = 0;
            if (!number || std::from_chars(number->data(), number->data() + number->size(), i).ec != std::errc() ||
                i < 1 || i > found.size())
                break;
            found[i - 1] = true;
        }
        const bool ok = tx_.sqlcode() >= 0;
        st.closeCursor();
        return ok;
    }

    Statement* batchStatement(uint64_t columns, const UpdateColumns& u, size_t rows) {
        auto& st = batches_[{columns, rows}];
        if (!st) st = tx_.prepare(batchUpdateSql(def_, u, rows, tx_.dialect()));
        return st.get();
    }

    bool insertBatches(uint64_t columns, const std::vector<size_t>& group) {
        return inBatches(group, size_t(std::popcount(columns)),
                         [&](std::span<const size_t> batch) { return insertBatch(columns, batch); });
    }

    // One INSERT of many rows. When it fails (a key taken meanwhile), the
    // driver has undone just that statement: the rows go one at a time, so
    // the message names the row at fault.
    bool insertBatch(uint64_t columns, std::span<const size_t> batch) {
        if (batch.size() == 1) return insertRow(batch.front(), columns);
        types_.clear();
        values_.clear();
        for (size_t r : batch)
            for (size_t c = 0; c < def_.columns.size(); ++c)
                if (columns & bit(c)) param(c, rows_.cell(r, int(c)));
        auto& st = insertBatches_[{columns, batch.size()}];
        if (!st) st = tx_.prepare(insertSql(columns, batch.size()));
        if (st->prepared() && st->execute(types_, values_) >= 0) return true;
        for (size_t r : batch)
            if (!insertRow(r, columns)) return false;
        return true;
    }

    bool changedElsewhere(size_t r) {
        error_ = Problem{.kind = Problem::Kind::ChangedElsewhere, .row = long(r + 1), .key = keyOf(def_, rows_, r)};
        return false;
    }

    bool insertRow(size_t r, uint64_t columns) {
        types_.clear();
        values_.clear();
        for (size_t c = 0; c < def_.columns.size(); ++c)
            if (columns & bit(c)) param(c, rows_.cell(r, int(c)));
        Statement* st = statement(inserts_, columns, insertSql(columns));
        const int code = st->prepared() ? st->execute(types_, values_) : -1;
        return code < 0 ? failed(r) : true;
    }

    bool failed(size_t r) {
        error_ = Problem{.kind = Problem::Kind::StatementFailed, .row = long(r + 1), .key = keyOf(def_, rows_, r),
                         .db = tx_.lastError()};
        return false;
    }

    Transaction& tx_;
    const Definition& def_;
    const RowStore& rows_;
    Problem& error_;
    uint64_t writable_ = 0, keyMask_ = 0;
    std::vector<int> keyColumns_;
    const WorkProgress& progress_;
    long done_ = 0, total_ = 0;
    std::map<uint64_t, std::unique_ptr<Statement>> updates_, inserts_;
    std::map<std::pair<uint64_t, size_t>, std::unique_ptr<Statement>> batches_, insertBatches_;
    std::vector<ColumnType> types_;
    std::vector<Value> values_;
};

// Deletes the removed rows one by one, each located by its retrieved key and
// every other retrieved value (null-safe): a row another workstation changed
// or deleted meanwhile matches nothing and fails the save.
class RowDeleter {
public:
    RowDeleter(Transaction& tx, const Definition& def, const RowStore& rows, Problem& error)
        : tx_(tx), def_(def), rows_(rows), error_(error) {}

    bool sendAll() {
        auto st = tx_.prepare(deleteSql());
        for (size_t r = 0; r < rows_.size(); ++r) {
            std::vector<ColumnType> types;
            std::vector<Value> values;
            for (size_t c = 0; c < def_.columns.size(); ++c) {
                types.push_back(def_.columns[c].type);
                values.push_back(decodeCell(rows_.originalCell(r, int(c))));
            }
            const int code = st->prepared() ? st->execute(types, values) : -1;
            if (code < 0) {
                error_ = Problem{.kind = Problem::Kind::DeleteFailed, .key = keyOf(def_, rows_, r), .db = tx_.lastError()};
                return false;
            }
            if (code == 100 || st->rowCount() == 0) {
                error_ = Problem{.kind = Problem::Kind::ChangedElsewhere, .key = keyOf(def_, rows_, r)};
                return false;
            }
        }
        return true;
    }

private:
    std::string deleteSql() const {
        std::string where;
        for (const auto& c : def_.columns)
            where += (where.empty() ? "" : " AND ") + tx_.dialect().sameAsParameter(c.name, c.type);
        return "DELETE FROM " + def_.table + " WHERE " + where;
    }

    Transaction& tx_;
    const Definition& def_;
    const RowStore& rows_;
    Problem& error_;
};

}  // namespace

bool saveRows(Transaction& tx, const Definition& def, const RowStore& rows, Problem& error,
              const WorkProgress& progress, const RowStore* deleted) {
    RowSaver saver(tx, def, rows, error, progress);
    if (!saver.checkAll()) return false;
    if (deleted && deleted->size() > 0 && !RowDeleter(tx, def, *deleted, error).sendAll()) return false;
    if (!saver.sendAll()) return false;
    error = {};
    return true;
}

}  // namespace vandra::engine
