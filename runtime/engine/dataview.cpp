/*
 * Implements a script-facing data store over one definition. The current rows live in a RowStore
 * of encoded cells, and retrieved rows deleted since the last resetupdate live in a second store.
 * Running totals are kept in step with every change, and there is one child DataView per drop-down
 * definition. setDataObject must come first, and settransobject before retrieve or update. A
 * retrieve reads inside a unit of work, replaces the rows, then reads the children together. The
 * setitem calls convert a value once, store only real changes and tell listeners which rows
 * changed and whether a total moved. Failures return -1 and leave a Problem for lastProblem.
 */
#include "runtime/engine/dataview.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "runtime/db/unit_of_work.h"
#include "runtime/engine/fetch.h"
#include "runtime/engine/fetch_together.h"
#include "runtime/engine/import.h"
#include "runtime/engine/rowstore.h"
#include "runtime/engine/save.h"
#include "runtime/engine/totals.h"

namespace vandra::engine {

// def is null until setDataObject, and tx until settransobject. Neither is owned: the definition
// and the transaction must outlive the view.
struct DataView::Impl {
    const Definition* def = nullptr;
    Transaction* tx = nullptr;
    RowStore rows;
    RowStore deleted;  // retrieved rows removed since the last resetupdate
    RunningTotals totals;
    std::vector<int> sortColumns;
    Problem error;
    std::function<int()> acceptText;
    WorkProgress progress;
    std::vector<DataViewListener*> listeners;
    std::map<std::string, std::unique_ptr<DataView>> children;
    std::set<std::string> keptChildren;  // given their rows by the window: not read again

    // The column a script names: a loop over the rows names the same column
    // on every call, so the last name looked up is remembered.
    mutable std::string lastName;
    // The index for lastName. setDataObject resets both, so a name is never resolved against an
    // earlier definition.
    mutable int lastIndex = -1;
    int columnNamed(const std::string& name) const {
        if (!def) return -1;
        if (name != lastName) {
            lastIndex = def->columnIndex(name);
            lastName = name;
        }
        return lastIndex;
    }

    // Script rows count from 1 and the stores from 0, so every store call passes row - 1.
    bool validRow(long row) const { return row >= 1 && size_t(row) <= rows.size(); }
    bool validColumn(int column) const { return def && column >= 0 && column < int(def->columns.size()); }
    // False, with the problem recorded, while the view lacks a definition (or a transaction).
    bool ready(bool needsTransaction) {
        // A definition is always needed; the transaction only for calls that reach the database
        // (retrieve, update), not for importfile.
        if (def && (tx || !needsTransaction)) return true;
        error = Problem{.kind = !def ? Problem::Kind::NoDefinition : Problem::Kind::NoTransaction};
        return false;
    }

    template <class F>
    void notify(F f) {
        // Listeners are called in the order they were added.
        for (auto* l : listeners) f(*l);
    }
    // The rows a run of stores changed (from 1; first 0 when none) and whether a total moved.
    struct Changed {
        // The range from the first to the last changed row, which may include unchanged rows
        // between them. Storing into rows 3 to 5 when row 4 already held the value still reports
        // 3..5.
        long first = 0, last = 0;
        bool totals = false;
        void add(long row) {
            if (first == 0) first = row;
            last = row;
        }
    };
    // Stores an already typed value into row r (from 0) unless the cell holds it already.
    void storeCell(size_t r, int column, ColumnType type, const Value& typed, Changed& changed);
    void storeDecimal(size_t r, int column, const Decimal* now, Changed& changed);  // null for null
    // -1, with the problem of a value refused for row `row`, column `column`.
    int refuseValue(long row, int column) {
        error = Problem{.kind = Problem::Kind::ValueRefused, .row = row};
        // The column's label is added only for a valid column; an unknown name arrives here as -1.
        if (validColumn(column)) error.column = def->labelOf(def->columns[size_t(column)].name);
        return -1;
    }
    void resetRows(RowBatch fresh);
    long fetchAll(const Query& query);
    long retrieveIn(const Query& query);
    void makeChildren();
    void retrieveChildren();
};

void DataView::Impl::resetRows(RowBatch fresh) {
    // The fresh rows are the new baseline, so earlier deletions are forgotten. Sorting and totals
    // are done before listeners hear of the reset, so they see the final order and sums.
    rows.replace(std::move(fresh));
    deleted.clear();
    rows.sortBy(sortColumns);
    totals.recompute(rows);
    notify([](DataViewListener& l) { l.rowsReset(); });
    notify([](DataViewListener& l) { l.totalsChanged(); });
}

// One data store per drop-down child definition, filled when this view is retrieved.
void DataView::Impl::makeChildren() {
    // Skips columns that are not drop-downs, definitions already made, unknown definitions and the
    // view's own definition. A child built from its own definition would run setDataObject and so
    // makeChildren again without end.
    children.clear();
    keptChildren.clear();
    for (const auto& c : def->display) {
        if (c.style != EditStyle::DropDown || c.dropDefinition == def->name || children.count(c.dropDefinition))
            continue;
        if (!findDefinition(c.dropDefinition)) continue;
        children[c.dropDefinition] = std::make_unique<DataView>(c.dropDefinition);
    }
}

// The children not kept, read in one query; a failure leaves their lists
// empty, the rows themselves are read.
void DataView::Impl::retrieveChildren() {
    // read[i] and defs[i] stay aligned, and batches[i] goes back to read[i]. Each child queried
    // uses the parent's transaction.
    std::vector<DataView*> read;
    std::vector<const Definition*> defs;
    for (auto& [name, child] : children) {
        if (keptChildren.count(name)) continue;
        child->settransobject(*tx);
        read.push_back(child.get());
        defs.push_back(&child->def());
    }
    std::vector<RowBatch> batches;
    fetchTogether(*tx, defs, batches);
    for (size_t i = 0; i < read.size(); ++i) read[i]->d->resetRows(std::move(batches[i]));
}

DataView::DataView() : d(std::make_unique<Impl>()) {}

DataView::DataView(const std::string& definitionName) : DataView() { setDataObject(definitionName); }

DataView::~DataView() = default;

void DataView::setDataObject(const std::string& definitionName) {
    const Definition& def = definition(definitionName);
    // A definition with more columns than RowStore can track is refused before any field of the
    // view changes.
    if (def.columns.size() > size_t(RowStore::kMaxColumns))
        throw std::length_error("data view definition " + definitionName + " has more than 64 columns");
    d->def = &def;
    d->lastName.clear();
    // Pairs the empty cached name with its index in the new definition, so the cache agrees with
    // it.
    d->lastIndex = def.columnIndex(d->lastName);
    d->rows.setColumns(int(d->def->columns.size()));
    d->deleted.setColumns(int(d->def->columns.size()));
    d->sortColumns.clear();
    // Sort column names are resolved to indices once, here, rather than on each sort.
    for (const auto& s : d->def->sort) d->sortColumns.push_back(d->def->columnIndex(s));
    d->totals.setDefinition(*d->def);
    d->makeChildren();
    // Leaves the view empty, with fresh children and listeners told of the reset.
    d->resetRows({});
}

const Definition& DataView::def() const {
    if (!d->def) throw std::logic_error("data view without a definition");
    return *d->def;
}

bool DataView::hasDefinition() const { return d->def != nullptr; }

int DataView::settransobject(Transaction& tx) {
    // Stores only the pointer; the return is always 1.
    d->tx = &tx;
    return 1;
}

Transaction* DataView::transobject() const { return d->tx; }

long DataView::retrieve(const std::vector<Value>& arguments) {
    if (!d->ready(true)) return -1;
    // The argument count must match the definition's exactly. The recorded Problem carries both
    // counts.
    if (arguments.size() != d->def->arguments.size()) {
        d->error = Problem{.kind = Problem::Kind::ArgumentCount, .count = arguments.size(),
                           .expected = d->def->arguments.size()};
        return -1;
    }
    std::vector<ColumnType> types;
    for (const auto& a : d->def->arguments) types.push_back(a.second);
    // The SELECT is built from the definition in the connection's dialect, which is valid only
    // while connected.
    return d->retrieveIn({selectSql(*d->def, d->tx->dialect()), types, arguments});
}

long DataView::retrieveQuery(const Query& query) {
    if (!d->ready(true)) return -1;
    return d->retrieveIn(query);
}

long DataView::Impl::retrieveIn(const Query& query) {
    // Inside the caller's unit of work, or in one of its own that ends the
    // read, so a later save starts from the database as it is then (a kept
    // SQLite snapshot, a PostgreSQL session idle in a transaction). Writes
    // left pending outside any unit are not this read's to end.
    if (tx->inUnit() || tx->hasPendingWrites()) return fetchAll(query);
    // Fails as Busy when another piece of work holds the shared connection, naming that work.
    UnitOfWork own(*tx, "检索");
    if (!own.begun()) {
        error = Problem{.kind = Problem::Kind::Busy, .work = own.claim().heldBy()};
        return -1;
    }
    const long found = fetchAll(query);
    // Committed only when the read succeeded. On failure the unit's destructor rolls back.
    if (found >= 0) own.commit();
    return found;
}

// Reads the rows, then the drop-down lists; the rows held stay on failure.
long DataView::Impl::fetchAll(const Query& query) {
    RowBatch fresh;
    // The held rows are replaced only after the fetch succeeded, so a failed read keeps the old
    // rows.
    if (fetchQuery(*tx, *def, query, fresh, progress) < 0) {
        error = Problem{.kind = Problem::Kind::FetchFailed, .db = tx->lastError()};
        return -1;
    }
    error = {};
    resetRows(std::move(fresh));
    // Children are read after the rows are reset and the count is taken from the parent, so a
    // failure there does not change the result.
    retrieveChildren();
    return long(rows.size());
}

long DataView::rowcount() const { return long(d->rows.size()); }

void DataView::reset() { d->resetRows({}); }

void DataView::takeRows(RowBatch rows) { d->resetRows(std::move(rows)); }

Value DataView::item(long row, ColumnIndex column) const {
    // An invalid row or column gives an empty Value and records no Problem.
    if (!d->validRow(row) || !d->validColumn(column.index)) return {};
    return decodeCell(d->rows.cell(size_t(row - 1), column.index));
}

Value DataView::originalItem(long row, ColumnIndex column) const {
    if (!d->validRow(row) || !d->validColumn(column.index)) return {};
    return decodeCell(d->rows.originalCell(size_t(row - 1), column.index));
}

std::optional<std::string> DataView::getitemstring(long row, const std::string& column) const {
    return getitemstring(row, ColumnIndex(d->columnNamed(column)));
}

std::optional<std::string> DataView::getitemstring(long row, ColumnIndex column) const {
    return asText(item(row, column));
}

NDecimal DataView::getitemdecimal(long row, const std::string& column) const {
    return getitemdecimal(row, ColumnIndex(d->columnNamed(column)));
}

NDecimal DataView::getitemdecimal(long row, ColumnIndex column) const {
    if (!d->validRow(row) || !d->validColumn(column.index)) return std::nullopt;
    // Reads the decimal straight from the cell, without building a Value.
    return cellDecimal(d->rows.cell(size_t(row - 1), column.index));
}

void DataView::getitemdecimals(long row, const ColumnIndex* columns, size_t count, NDecimal* const* out) const {
    const bool rowValid = d->validRow(row);
    for (size_t i = 0; i < count; ++i) {
        const int c = columns[i].index;
        // Each output is filled in place. A bad row or column resets its own output and does not
        // stop the others.
        if (rowValid && d->validColumn(c)) readDecimal(d->rows.cell(size_t(row - 1), c), *out[i]);
        else out[i]->reset();
    }
}

NDateTime DataView::getitemdatetime(long row, const std::string& column) const {
    const int c = d->columnNamed(column);
    if (!d->validRow(row) || !d->validColumn(c)) return std::nullopt;
    return cellDateTime(d->rows.cell(size_t(row - 1), c));
}

int DataView::setitem(long row, const std::string& column, const Value& value) {
    return setitem(row, ColumnIndex(d->columnNamed(column)), value);
}

namespace {
// The value converted to the column's type; false when it does not convert.
bool convertTo(ColumnType type, const Value& in, Value& out) {
    // A null always converts, and so does anything to text. A decimal or date-time conversion that
    // yields null counts as a failure, so a value that does not read as that type is refused.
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

int DataView::setitem(long row, ColumnIndex at, const Value& value) { return setitems(row, row, at, value); }

int DataView::setitems(long first, long last, const std::string& column, const Value& value) {
    return setitems(first, last, ColumnIndex(d->columnNamed(column)), value);
}

int DataView::setitems(long first, long last, ColumnIndex at, const Value& value) {
    const int column = at.index;
    // The range is inclusive, and both ends must be valid rows with first <= last. The refusal
    // names the first row.
    if (!d->validRow(first) || !d->validRow(last) || first > last || !d->validColumn(column))
        return d->refuseValue(first, column);
    const ColumnType type = d->def->columns[size_t(column)].type;
    // A null, or a decimal for a decimal column, is stored as it is given;
    // anything else is converted to the column's type first, once for all rows.
    const Value* typed = &value;
    Value converted;
    // A null, or a Decimal for a decimal column, needs no conversion. Anything else is converted
    // once for the whole range.
    if (!isNull(value) && !(type == ColumnType::Decimal && std::holds_alternative<Decimal>(value))) {
        if (!convertTo(type, value, converted)) return d->refuseValue(first, column);
        typed = &converted;
    }
    // An earlier problem is cleared only once the value is accepted.
    if (d->error) d->error = {};
    Impl::Changed changed;
    for (long row = first; row <= last; ++row) d->storeCell(size_t(row - 1), column, type, *typed, changed);
    // One notification covers the whole changed range; none is sent when every row already held
    // the value.
    if (changed.first > 0)
        d->notify([&](DataViewListener& l) { l.cellsChanged(changed.first, changed.last, column); });
    if (changed.totals) d->notify([](DataViewListener& l) { l.totalsChanged(); });
    return 1;
}

size_t DataView::setitemdecimals(long row, const ColumnIndex* columns, size_t count, const NDecimal* const* values) {
    if (d->error) d->error = {};
    bool totalsMoved = false;
    size_t stored = 0;
    // Stops at the first column refused and returns how many were stored before it: with three
    // columns and the second invalid, the result is 1. Columns that are not decimal go through
    // setitem and its conversion.
    for (; stored < count; ++stored) {
        const int column = columns[stored].index;
        if (!d->validRow(row) || !d->validColumn(column)) {
            d->refuseValue(row, column);
            break;
        }
        if (d->def->columns[size_t(column)].type != ColumnType::Decimal) {
            if (setitem(row, columns[stored], toValue(*values[stored])) != 1) break;
            continue;
        }
        Impl::Changed changed;
        d->storeDecimal(size_t(row - 1), column, *values[stored] ? &**values[stored] : nullptr, changed);
        if (changed.first > 0) d->notify([&](DataViewListener& l) { l.cellsChanged(row, row, column); });
        totalsMoved = totalsMoved || changed.totals;
    }
    // Totals listeners are told once for the whole call, not once per column.
    if (totalsMoved) d->notify([](DataViewListener& l) { l.totalsChanged(); });
    return stored;
}

// A decimal column holds only decimal and null cells (fetch, import and the
// conversion see to it), so one decoding of the old cell serves both the
// comparison and the running totals.
void DataView::Impl::storeDecimal(size_t r, int column, const Decimal* now, Changed& changed) {
    const NDecimal old = cellDecimal(rows.cell(r, column));
    // No change when both are null or both equal; the cell, its flags and the totals are left
    // alone.
    if (old ? (now && *old == *now) : !now) return;  // not a change
    rows.setDecimal(r, column, now);
    changed.add(long(r) + 1);
    // Only summed columns touch the totals, and the flag is raised only when the total reports
    // that it moved.
    if (totals.sums(column) && totals.change(column, old ? &*old : nullptr, now)) changed.totals = true;
}

void DataView::Impl::storeCell(size_t r, int column, ColumnType type, const Value& typed, Changed& changed) {
    if (type == ColumnType::Decimal) return storeDecimal(r, column, std::get_if<Decimal>(&typed), changed);
    const uint8_t* before = rows.cell(r, column);
    // Compares against the encoded cell, so an unchanged value costs no decoding.
    if (cellEquals(before, typed)) return;  // not a change
    const bool summed = totals.sums(column);
    // The old value is decoded only for summed columns, the only ones whose totals need it.
    const NDecimal old = summed ? cellDecimal(before) : std::nullopt;
    rows.set(r, column, typed);
    changed.add(long(r) + 1);
    if (summed && totals.change(column, old, asDecimal(typed))) changed.totals = true;
}

long DataView::insertrow() {
    if (!d->def) return -1;
    RowEncoder e;
    // A new row of n columns is all nulls, which the encoder packs into run bytes.
    for (size_t c = 0; c < d->def->columns.size(); ++c) e.addNull();
    const size_t first = d->rows.size();
    d->rows.push(StoredRow::owned(e.take(), true));
    // Totals take in only the rows from `first` on, without recomputing the rest.
    d->totals.addRows(d->rows, first);
    d->notify([&](DataViewListener& l) { l.rowsAppended(long(first) + 1, 1); });
    return long(first) + 1;
}

int DataView::deleterow(long row) {
    if (!d->validRow(row)) return -1;
    StoredRow taken = d->rows.take(size_t(row - 1));
    // A row appended since retrieval is simply dropped. A retrieved row goes to `deleted` so that
    // update can remove it from the database.
    if (!taken.appended()) d->deleted.push(std::move(taken));
    // A removal is not applied incrementally: the totals are recomputed and listeners get a full
    // reset.
    d->totals.recompute(d->rows);
    d->notify([](DataViewListener& l) { l.rowsReset(); });
    d->notify([](DataViewListener& l) { l.totalsChanged(); });
    return 1;
}

long DataView::deletedCount() const { return long(d->deleted.size()); }

// Without a handler the text counts as accepted.
int DataView::accepttext() { return d->acceptText ? d->acceptText() : 1; }

void DataView::setAcceptTextHandler(std::function<int()> handler) { d->acceptText = std::move(handler); }

int DataView::update() {
    if (!d->ready(true)) return -1;
    // Passes the deleted store too, so removals are saved together with changed and appended rows.
    return saveRows(*d->tx, *d->def, d->rows, d->error, d->progress, &d->deleted) ? 1 : -1;
}

void DataView::setProgressHandler(WorkProgress handler) { d->progress = std::move(handler); }

int DataView::resetupdate() {
    // The current values become the originals, and deletions are forgotten.
    d->rows.acceptAll();
    d->deleted.clear();
    return 1;
}

bool DataView::isModified(long row) const {
    if (!d->validRow(row)) return false;
    const StoredRow& r = d->rows.row(size_t(row - 1));
    return r.modified() != 0 || r.appended();
}

bool DataView::isModified(long row, ColumnIndex column) const {
    return d->validRow(row) && d->validColumn(column.index) && d->rows.isModified(size_t(row - 1), column.index);
}

long DataView::modifiedCount() const {
    long n = deletedCount();
    // Deleted rows plus every changed or appended row; each row is checked in turn.
    for (long r = 1; r <= rowcount(); ++r) n += isModified(r);
    return n;
}

long DataView::importfile(const std::string& path) {
    // Needs the definition but no transaction.
    if (!d->ready(false)) return -1;
    RowBatch added;
    if (!importRows(path, *d->def, added, d->error)) return -1;
    const size_t first = d->rows.size();
    const long count = long(added.rows.size());
    d->rows.append(added);
    d->totals.addRows(d->rows, first);
    // Listeners hear of appended rows only when rows were imported, but always of the totals.
    if (count > 0) d->notify([&](DataViewListener& l) { l.rowsAppended(long(first) + 1, count); });
    d->notify([](DataViewListener& l) { l.totalsChanged(); });
    return count;
}

struct DataView::Snapshot {
    RowBatch rows, deleted;
};

std::shared_ptr<DataView::Snapshot> DataView::snapshot() const {
    auto s = std::make_shared<Snapshot>();
    // Both stores are copied, so later edits to the view do not reach the snapshot.
    s->rows = d->rows.copyRows();
    s->deleted = d->deleted.copyRows();
    return s;
}

void DataView::restore(Snapshot& rows) {
    // Moves the rows out of the snapshot rather than copying them.
    d->rows.replace(std::move(rows.rows));
    d->deleted.replace(std::move(rows.deleted));
    d->totals.recompute(d->rows);
    d->notify([](DataViewListener& l) { l.rowsReset(); });
    d->notify([](DataViewListener& l) { l.totalsChanged(); });
}

Value DataView::total(size_t index) const {
    if (d->totals.needsRecount()) d->totals.recompute(d->rows);  // a sum beyond the range may be back within it
    return d->totals.value(index, d->rows.size());
}

const Problem& DataView::lastProblem() const { return d->error; }

std::vector<std::string> DataView::dropDownDefinitions() const {
    std::vector<std::string> names;
    for (const auto& [name, child] : d->children) names.push_back(name);
    return names;
}

void DataView::keepDropDownRows(const std::string& definitionName, RowBatch rows) {
    auto it = d->children.find(definitionName);
    // An unknown definition name is ignored.
    if (it == d->children.end()) return;
    it->second->d->resetRows(std::move(rows));
    // A kept child is not read again on retrieve until setDataObject rebuilds the children.
    d->keptChildren.insert(definitionName);
}

const DataView* DataView::dropDownRows(const std::string& definitionName) const {
    auto it = d->children.find(definitionName);
    return it == d->children.end() ? nullptr : it->second.get();
}

void DataView::addListener(DataViewListener* listener) {
    // Null and duplicate listeners are ignored. Listeners are not owned, so one must be removed
    // before it is destroyed.
    if (listener && std::find(d->listeners.begin(), d->listeners.end(), listener) == d->listeners.end())
        d->listeners.push_back(listener);
}

void DataView::removeListener(DataViewListener* listener) {
    d->listeners.erase(std::remove(d->listeners.begin(), d->listeners.end(), listener), d->listeners.end());
}

}  // namespace vandra::engine
