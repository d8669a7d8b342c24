#include "engine/dataview.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/fetch.h"
#include "engine/import.h"
#include "engine/rowstore.h"
#include "engine/save.h"
#include "engine/totals.h"

namespace vandra::engine {

struct DataView::Impl {
    const Definition* def = nullptr;
    Transaction* tx = nullptr;
    RowStore rows;
    RunningTotals totals;
    std::vector<int> sortColumns;
    std::string error;
    std::function<int()> acceptText;
    WorkProgress progress;
    std::vector<DataViewListener*> listeners;
    std::map<std::string, std::unique_ptr<DataView>> children;

    bool validRow(long row) const { return row >= 1 && size_t(row) <= rows.size(); }
    bool validColumn(int column) const { return def && column >= 0 && column < int(def->columns.size()); }

    template <class F>
    void notify(F f) {
        for (auto* l : listeners) f(*l);
    }
    void resetRows(std::vector<StoredRow> fresh);
    void endReadingAfterFailure();
    void makeChildren();
    void retrieveChildren();
};

void DataView::Impl::resetRows(std::vector<StoredRow> fresh) {
    rows.replace(std::move(fresh));
    rows.sortBy(sortColumns);
    totals.recompute(rows);
    notify([](DataViewListener& l) { l.rowsReset(); });
    notify([](DataViewListener& l) { l.totalsChanged(); });
}

// A failed SELECT leaves a PostgreSQL transaction unusable until it ends;
// when it has only read, ending it loses nothing. The driver's text stays.
void DataView::Impl::endReadingAfterFailure() {
    const long code = tx->sqlcode;
    const std::string state = tx->sqlstate, text = tx->sqlerrtext;
    tx->endReadOnly();
    tx->sqlcode = code;
    tx->sqlstate = state;
    tx->sqlerrtext = text;
}

// One data store per drop-down child definition, filled when this view is retrieved.
void DataView::Impl::makeChildren() {
    children.clear();
    for (const auto& c : def->display) {
        if (c.style != EditStyle::DropDown || c.dropDefinition == def->name || children.count(c.dropDefinition))
            continue;
        if (!findDefinition(c.dropDefinition)) continue;
        children[c.dropDefinition] = std::make_unique<DataView>(c.dropDefinition);
    }
}

void DataView::Impl::retrieveChildren() {
    for (auto& [name, child] : children) {
        child->settransobject(*tx);
        child->retrieve();  // a failure leaves its list empty; the rows themselves are read
    }
}

DataView::DataView() : d(std::make_unique<Impl>()) {}

DataView::DataView(const std::string& definitionName) : DataView() { setDataObject(definitionName); }

DataView::~DataView() = default;

void DataView::setDataObject(const std::string& definitionName) {
    const Definition& def = definition(definitionName);
    if (def.columns.size() > size_t(RowStore::kMaxColumns))
        throw std::length_error("data view definition " + definitionName + " has more than 64 columns");
    d->def = &def;
    d->rows.setColumns(int(d->def->columns.size()));
    d->sortColumns.clear();
    for (const auto& s : d->def->sort) d->sortColumns.push_back(d->def->columnIndex(s));
    d->totals.setDefinition(*d->def);
    d->makeChildren();
    d->resetRows({});
}

const Definition& DataView::def() const {
    if (!d->def) throw std::logic_error("data view without a definition");
    return *d->def;
}

bool DataView::hasDefinition() const { return d->def != nullptr; }

int DataView::settransobject(Transaction& tx) {
    d->tx = &tx;
    return 1;
}

Transaction* DataView::transobject() const { return d->tx; }

long DataView::retrieve(const std::vector<Value>& arguments) {
    if (!d->def || !d->tx) {
        d->error = !d->def ? "数据窗口没有定义。" : "数据窗口没有设置事务对象。";
        return -1;
    }
    std::vector<StoredRow> fresh;
    if (fetchRows(*d->tx, *d->def, arguments, fresh, d->progress) < 0) {
        d->error = "检索数据失败：" + d->tx->sqlerrtext;
        d->endReadingAfterFailure();
        return -1;
    }
    d->error.clear();
    d->resetRows(std::move(fresh));
    d->retrieveChildren();
    d->tx->endReadOnly();  // a later save starts from the database as it is then
    return rowcount();
}

long DataView::rowcount() const { return long(d->rows.size()); }

void DataView::reset() { d->resetRows({}); }

Value DataView::item(long row, int column) const {
    if (!d->validRow(row) || !d->validColumn(column)) return {};
    return decodeCell(d->rows.cell(size_t(row - 1), column));
}

Value DataView::originalItem(long row, int column) const {
    if (!d->validRow(row) || !d->validColumn(column)) return {};
    return decodeCell(d->rows.originalCell(size_t(row - 1), column));
}

std::optional<std::string> DataView::getitemstring(long row, const std::string& column) const {
    return getitemstring(row, d->def ? d->def->columnIndex(column) + 1 : 0);
}

std::optional<std::string> DataView::getitemstring(long row, int column) const {
    return asText(item(row, column - 1));
}

NDecimal DataView::getitemdecimal(long row, const std::string& column) const {
    return getitemdecimal(row, d->def ? d->def->columnIndex(column) + 1 : 0);
}

NDecimal DataView::getitemdecimal(long row, int column) const {
    if (!d->validRow(row) || !d->validColumn(column - 1)) return std::nullopt;
    return cellDecimal(d->rows.cell(size_t(row - 1), column - 1));
}

NDateTime DataView::getitemdatetime(long row, const std::string& column) const {
    const int c = d->def ? d->def->columnIndex(column) : -1;
    if (!d->validRow(row) || !d->validColumn(c)) return std::nullopt;
    return cellDateTime(d->rows.cell(size_t(row - 1), c));
}

int DataView::setitem(long row, const std::string& column, const Value& value) {
    return setitem(row, d->def ? d->def->columnIndex(column) : -1, value);
}

namespace {
// The value converted to the column's type; false when it does not convert.
bool convertTo(ColumnType type, const Value& in, Value& out) {
    if (isNull(in)) {
        out = {};
        return true;
    }
    switch (type) {
        case ColumnType::Text: out = toValue(asText(in)); return true;
        case ColumnType::Decimal: out = toValue(asDecimal(in)); break;
        case ColumnType::DateTime: out = toValue(asDateTime(in)); break;
    }
    return !isNull(out);
}
}  // namespace

int DataView::setitem(long row, int column, const Value& value) {
    if (!d->validRow(row) || !d->validColumn(column)) return -1;
    const ResultColumn& col = d->def->columns[size_t(column)];
    Value typed;
    if (!convertTo(col.type, value, typed)) return -1;
    const size_t r = size_t(row - 1);
    const uint8_t* before = d->rows.cell(r, column);
    if (cellEquals(before, typed)) return 1;  // not a change
    const bool summed = d->totals.sums(column);
    const NDecimal old = summed ? cellDecimal(before) : std::nullopt;
    d->rows.set(r, column, typed);
    d->notify([&](DataViewListener& l) { l.cellChanged(row, column); });
    if (summed && d->totals.change(column, old, asDecimal(typed)))
        d->notify([](DataViewListener& l) { l.totalsChanged(); });
    return 1;
}

int DataView::accepttext() { return d->acceptText ? d->acceptText() : 1; }

void DataView::setAcceptTextHandler(std::function<int()> handler) { d->acceptText = std::move(handler); }

int DataView::update() {
    if (!d->def || !d->tx) {
        d->error = !d->def ? "数据窗口没有定义。" : "数据窗口没有设置事务对象。";
        return -1;
    }
    return saveRows(*d->tx, *d->def, d->rows, d->error, d->progress) ? 1 : -1;
}

void DataView::setProgressHandler(WorkProgress handler) { d->progress = std::move(handler); }

int DataView::resetupdate() {
    d->rows.acceptAll();
    return 1;
}

bool DataView::isModified(long row) const {
    if (!d->validRow(row)) return false;
    const StoredRow& r = d->rows.row(size_t(row - 1));
    return r.modified != 0 || r.appended;
}

bool DataView::isModified(long row, int column) const {
    return d->validRow(row) && d->validColumn(column) && d->rows.isModified(size_t(row - 1), column);
}

long DataView::modifiedCount() const {
    long n = 0;
    for (long r = 1; r <= rowcount(); ++r) n += isModified(r);
    return n;
}

long DataView::importfile(const std::string& path) {
    if (!d->def) {
        d->error = "数据窗口没有定义。";
        return -1;
    }
    std::vector<StoredRow> added;
    if (!importRows(path, *d->def, added, d->error)) return -1;
    d->error.clear();
    const size_t first = d->rows.size();
    const long count = long(added.size());
    d->rows.append(added);
    d->totals.addRows(d->rows, first);
    if (count > 0) d->notify([&](DataViewListener& l) { l.rowsAppended(long(first) + 1, count); });
    d->notify([](DataViewListener& l) { l.totalsChanged(); });
    return count;
}

Value DataView::total(size_t index) const {
    if (d->totals.needsRecount()) d->totals.recompute(d->rows);  // a sum beyond the range may be back within it
    return d->totals.value(index, d->rows.size());
}

const std::string& DataView::lastError() const { return d->error; }

const DataView* DataView::dropDownRows(const std::string& definitionName) const {
    auto it = d->children.find(definitionName);
    return it == d->children.end() ? nullptr : it->second.get();
}

void DataView::addListener(DataViewListener* listener) {
    if (listener && std::find(d->listeners.begin(), d->listeners.end(), listener) == d->listeners.end())
        d->listeners.push_back(listener);
}

void DataView::removeListener(DataViewListener* listener) {
    d->listeners.erase(std::remove(d->listeners.begin(), d->listeners.end(), listener), d->listeners.end());
}

}  // namespace vandra::engine
