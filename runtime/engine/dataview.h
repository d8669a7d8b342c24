#pragma once
// The data view engine: rows of one definition with their retrieved values,
// modified flags per column, totals kept up to date, retrieval, save and the
// text import. No widgets here; the grid widget shows a DataView and a data
// store is a DataView without one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/engine/definition.h"
#include "runtime/engine/problem.h"
#include "runtime/engine/query.h"
#include "runtime/engine/rowstore.h"
#include "runtime/engine/progress.h"

namespace vandra::engine {

// Told of every change, so a view can follow the rows and totals.
class DataViewListener {
public:
    virtual ~DataViewListener() = default;
    virtual void rowsReset() {}                                // retrieve, reset
    virtual void rowsAppended(long /*first*/, long /*count*/) {}  // import (rows from 1)
    // setitem, setitems: rows first..last (from 1) of a column (0-based), some of them changed
    virtual void cellsChanged(long /*first*/, long /*last*/, int /*column*/) {}
    virtual void totalsChanged() {}
};

class DataView {
public:
    DataView();
    explicit DataView(const std::string& definitionName);
    virtual ~DataView();
    DataView(const DataView&) = delete;
    DataView& operator=(const DataView&) = delete;

    // The definition (data object) by name; drops all rows.
    void setDataObject(const std::string& definitionName);
    const Definition& def() const;
    bool hasDefinition() const;

    int settransobject(Transaction& tx);
    Transaction* transobject() const;

    // Replaces the rows by the query result, sorted; returns the row count or -1
    // (lastProblem() says why, the driver's error is also in the transaction; the rows held
    // stay). Runs inside the caller's unit of work, or in one of its own that
    // it ends. Drop-down child definitions are read along with the rows.
    long retrieve(const std::vector<Value>& arguments = {});
    // The same with a query of the caller's (its result columns the
    // definition's, in order) instead of the definition's own.
    long retrieveQuery(const Query& query);
    long rowcount() const;
    void reset();  // drops every row
    // Replaces the rows by rows read elsewhere for this definition, sorted, as
    // a retrieve would.
    void takeRows(RowBatch rows);

    // Typed reads; rows from 1, columns by name or by ColumnIndex. Null for a
    // null value, a wrong row or an unknown column.
    std::optional<std::string> getitemstring(long row, const std::string& column) const;
    std::optional<std::string> getitemstring(long row, ColumnIndex column) const;
    NDecimal getitemdecimal(long row, const std::string& column) const;
    NDecimal getitemdecimal(long row, ColumnIndex column) const;
    // Several decimal cells of one row at once, *out[i] for columns[i], as
    // getitemdecimal reads each: what a pass over every row reads per row.
    void getitemdecimals(long row, const ColumnIndex* columns, size_t count, NDecimal* const* out) const;
    NDateTime getitemdatetime(long row, const std::string& column) const;
    Value item(long row, ColumnIndex column) const;
    // The value the cell had when retrieved (its current value when unchanged).
    Value originalItem(long row, ColumnIndex column) const;

    // Stores a value (converted to the column's type) and marks the cell
    // modified; storing the value the cell already holds changes nothing.
    // Returns 1, or -1 for a wrong row, an unknown column or a value that does
    // not convert.
    int setitem(long row, const std::string& column, const Value& value);
    int setitem(long row, ColumnIndex column, const Value& value);
    // The same value into rows first..last of a column, as setitem on each
    // row in turn: the value is converted once, and a value that does not
    // convert is refused at the first row with no row changed. Listeners
    // hear once of the rows changed.
    int setitems(long first, long last, const std::string& column, const Value& value);
    int setitems(long first, long last, ColumnIndex column, const Value& value);
    // Several decimals into one row, *values[i] into columns[i], as setitem
    // stores each in turn: what a pass over every row writes per row. Returns
    // how many were stored: fewer than count when values[that many] was refused.
    size_t setitemdecimals(long row, const ColumnIndex* columns, size_t count, const NDecimal* const* values);

    // Appends an empty row (saved by an INSERT of its non-null cells);
    // returns its row number.
    long insertrow();
    // Removes a row. A retrieved row is deleted from its table by the next
    // update(), located by its retrieved key and retrieved values, so a row
    // changed or deleted meanwhile at another workstation fails the save.
    // Returns 1, or -1 for a wrong row.
    int deleterow(long row);
    long deletedCount() const;

    // Puts the text being edited in the grid into its row (1, or -1 when the
    // text does not convert). Without a grid there is nothing to accept.
    int accepttext();
    void setAcceptTextHandler(std::function<int()> handler);

    // Writes every modified row through the transaction (the deleted rows
    // first, see deleterow): the writable columns
    // that changed, located by the retrieved key and the retrieved values of
    // the changed columns (many rows per statement where the dialect batches,
    // each row still checked); rows added by an import are inserted. Values are checked against their columns (GBK width, decimal
    // precision) before anything is sent. Returns 1, or -1 on the first
    // failure (a statement error, a row that matches nothing, a value too wide);
    // lastProblem() then says which row and certificate and why. Neither commits nor rolls
    // back (the caller's unit of work does), and the modified flags stay until
    // resetupdate().
    int update();
    // Told of the rows done during a long retrieve or update (see WorkProgress);
    // an update stopped this way fails with Problem::Kind::SaveCancelled.
    void setProgressHandler(WorkProgress handler);
    int resetupdate();
    bool isModified(long row) const;  // a changed cell, or a row added by an import or insertrow
    bool isModified(long row, ColumnIndex column) const;
    long modifiedCount() const;  // modified rows held and deleted rows not yet saved

    // Appends the records of a tab-separated file (GBK, or UTF-8 with a BOM or
    // valid throughout) after the rows held. All or nothing: on any error no row
    // is added and lastProblem() names the line, the column label and the text.
    // Returns the number of rows added, or -1.
    long importfile(const std::string& path);

    // The rows as they are now (cells, retrieved values, modified flags), and
    // putting them back exactly: what a cancelled or undone column operation
    // uses. restore() takes the rows out of the snapshot (it is used once);
    // totals are recomputed and views told.
    struct Snapshot;
    std::shared_ptr<Snapshot> snapshot() const;
    void restore(Snapshot& rows);

    // Totals in the order of def().totals: the caption text, a count, or
    // round(sum(column), places) over non-null values (0 over none).
    Value total(size_t index) const;

    // Why the last retrieve, setitem, update or importfile failed (empty after
    // one that succeeded). Data only: the window layer words it.
    const Problem& lastProblem() const;

    // Rows of the child definition of a drop-down column, read through the
    // transaction whenever this view is retrieved (all children in one
    // query) unless kept; null when not a child.
    const DataView* dropDownRows(const std::string& definitionName) const;
    // The child definitions of the drop-down columns.
    std::vector<std::string> dropDownDefinitions() const;
    // Gives a drop-down child the rows a window read for its own lists; they
    // stay until the definition changes, and a retrieve does not read them again.
    void keepDropDownRows(const std::string& definitionName, RowBatch rows);

    void addListener(DataViewListener* listener);
    void removeListener(DataViewListener* listener);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A data view without display.
using DataStore = DataView;

}  // namespace vandra::engine
