#include "engine/save.h"

#include <map>
#include <memory>

namespace vandra::engine {
namespace {

uint64_t bit(size_t column) { return uint64_t(1) << column; }

std::string labelOf(const Definition& def, size_t column) {
    const ResultColumn& c = def.columns[column];
    const DisplayColumn* shown = def.displayOf(c.name);
    return shown && !shown->label.empty() ? shown->label : c.name;
}

// "证书号 A001": the row's key as it was retrieved (or as typed, for a new row).
std::string keyText(const Definition& def, const RowStore& rows, size_t row) {
    std::string out;
    for (const auto& k : def.key) {
        const int c = def.columnIndex(k);
        if (c < 0) continue;
        if (!out.empty()) out += "，";
        out += labelOf(def, size_t(c)) + " " + asText(decodeCell(rows.originalCell(row, c))).value_or("（空）");
    }
    return out;
}

class RowSaver {
public:
    RowSaver(Transaction& tx, const Definition& def, const RowStore& rows, std::string& error)
        : tx_(tx), def_(def), rows_(rows), error_(error) {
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
            error_ = "数据窗口" + def_.name + "没有主键，不能存盘。";
            return false;
        }
        for (size_t r = 0; r < rows_.size(); ++r)
            for (size_t c = 0; c < def_.columns.size(); ++c)
                if ((columnsToWrite(r) & bit(c)) && !checkFits(r, c)) return false;
        return true;
    }

    bool sendAll() {
        for (size_t r = 0; r < rows_.size(); ++r) {
            const uint64_t columns = columnsToWrite(r);
            if (!columns) continue;
            if (!(rows_.row(r).appended ? insertRow(r, columns) : updateRow(r, columns))) return false;
        }
        return true;
    }

private:
    // Changed writable columns; for an appended row its non-null writable and
    // key columns (a new row carries its key even where a save may not change it).
    uint64_t columnsToWrite(size_t r) const {
        const StoredRow& row = rows_.row(r);
        if (!row.appended) return row.modified & writable_;
        uint64_t set = 0;
        for (size_t c = 0; c < def_.columns.size(); ++c)
            if (((writable_ | keyMask_) & bit(c)) && !cellIsNull(rows_.cell(r, int(c)))) set |= bit(c);
        return set;
    }

    std::string rowText(size_t r) const { return "第" + std::to_string(r + 1) + "行"; }

    bool checkFits(size_t r, size_t c) {
        const ResultColumn& col = def_.columns[c];
        const uint8_t* cell = rows_.cell(r, int(c));
        if (cellIsNull(cell)) return true;
        const std::string where = "（" + keyText(def_, rows_, r) + "），未能存盘。";
        if (col.type == ColumnType::Text && col.width > 0 && gbkWidth(cellText(cell)) > size_t(col.width)) {
            error_ = rowText(r) + labelOf(def_, c) + "超过" + std::to_string(col.width) + "字节" + where;
            return false;
        }
        if (col.type == ColumnType::Decimal && !cellDecimal(cell)->fits(col.precision, col.scale)) {
            error_ = rowText(r) + labelOf(def_, c) + "超出范围：整数最多" + std::to_string(col.precision - col.scale) +
                     "位，小数最多" + std::to_string(col.scale) + "位" + where;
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

    std::string updateSql(uint64_t columns) const {
        const char* same = tx_.isPostgres() ? " IS NOT DISTINCT FROM ?" : " IS ?";
        std::string set, where;
        for (size_t c = 0; c < def_.columns.size(); ++c)
            if (columns & bit(c)) set += (set.empty() ? "" : ", ") + def_.columns[c].name + " = ?";
        for (int k : keyColumns_) where += (where.empty() ? "" : " AND ") + def_.columns[size_t(k)].name + " = ?";
        for (size_t c = 0; c < def_.columns.size(); ++c)
            if ((columns & bit(c)) && !(keyMask_ & bit(c))) where += " AND " + def_.columns[c].name + same;
        return "UPDATE " + def_.table + " SET " + set + " WHERE " + where;
    }

    std::string insertSql(uint64_t columns) const {
        std::string names, marks;
        for (size_t c = 0; c < def_.columns.size(); ++c) {
            if (!(columns & bit(c))) continue;
            names += (names.empty() ? "" : ", ") + def_.columns[c].name;
            marks += marks.empty() ? "?" : ", ?";
        }
        return "INSERT INTO " + def_.table + " (" + names + ") VALUES (" + marks + ")";
    }

    void param(size_t c, const uint8_t* cell) {
        types_.push_back(def_.columns[c].type);
        values_.push_back(decodeCell(cell));
    }

    bool updateRow(size_t r, uint64_t columns) {
        types_.clear();
        values_.clear();
        for (size_t c = 0; c < def_.columns.size(); ++c)
            if (columns & bit(c)) param(c, rows_.cell(r, int(c)));
        for (int k : keyColumns_) param(size_t(k), rows_.originalCell(r, k));
        for (size_t c = 0; c < def_.columns.size(); ++c)
            if ((columns & bit(c)) && !(keyMask_ & bit(c))) param(c, rows_.originalCell(r, int(c)));
        Statement* st = statement(updates_, columns, updateSql(columns));
        const int code = st->prepared() ? st->execute(types_, values_) : -1;
        if (code < 0) return failed(r);
        if (code == 100 || st->rowCount() == 0) {
            error_ = keyText(def_, rows_, r) + " 的记录已被他人修改或删除，未能存盘。";
            return false;
        }
        return true;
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
        error_ = rowText(r) + "（" + keyText(def_, rows_, r) + "）存盘失败：" + tx_.sqlerrtext;
        return false;
    }

    Transaction& tx_;
    const Definition& def_;
    const RowStore& rows_;
    std::string& error_;
    uint64_t writable_ = 0, keyMask_ = 0;
    std::vector<int> keyColumns_;
    std::map<uint64_t, std::unique_ptr<Statement>> updates_, inserts_;
    std::vector<ColumnType> types_;
    std::vector<Value> values_;
};

}  // namespace

bool saveRows(Transaction& tx, const Definition& def, const RowStore& rows, std::string& error) {
    RowSaver saver(tx, def, rows, error);
    if (!saver.checkAll() || !saver.sendAll()) return false;
    error.clear();
    return true;
}

}  // namespace vandra::engine
