/*
 * Presents a data view as a Qt table. Model columns are the shown display columns, mapped to
 * result columns through shown_ and back through modelColumn_; model rows map to data rows through
 * a sort order that is empty when unsorted. Edits go through setData, which checks and converts
 * the text, stores it in the view and names any refusal in a message. As a listener, the model
 * takes resets, appends and cell changes from the view; cell changes gather into one pending
 * rectangle that a queued call sends as a single dataChanged. Sorting builds a new order and moves
 * persistent indexes with their data rows.
 */
#include "runtime/ui/grid/gridmodel.h"

#include <QMetaObject>
#include <algorithm>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid/cellformat.h"
#include "runtime/ui/grid/celltext.h"
#include "runtime/ui/grid/dropsources.h"
#include "runtime/ui/grid/roworder.h"

namespace vandra::ui::grid {

using engine::EditStyle;

// The first cell sets all four edges; each later cell widens the rectangle, so adding (3, 1) and
// then (7, 0) covers rows 3 to 7 and columns 0 to 1.
void GridModel::Pending::add(int row, int column) {
    if (empty()) {
        top = bottom = row;
        left = right = column;
        return;
    }
    top = std::min(top, row);
    bottom = std::max(bottom, row);
    left = std::min(left, column);
    right = std::max(right, column);
}

GridModel::GridModel(engine::DataView& view, DropSources* drops, QWidget* messageParent, QObject* parent)
    : QAbstractTableModel(parent), view_(view), drops_(drops), messageParent_(messageParent) {
    readDefinition();
    // The row count is cached and read again only on a reset or an append.
    rows_ = int(view_.rowcount());
    view_.addListener(this);
}

GridModel::~GridModel() { view_.removeListener(this); }

void GridModel::readDefinition() {
    shown_.clear();
    headings_.clear();
    modelColumn_.clear();
    // The name is kept so rowsReset can tell a new definition from a fresh fetch of the same one.
    definitionName_ = view_.hasDefinition() ? view_.def().name : std::string();
    if (!view_.hasDefinition()) return;
    shown_ = shownColumns(view_.def());
    // Result columns that are not shown map to -1; with shown results [4, 1], result 4 maps to
    // model column 0 and result 1 to model column 1.
    modelColumn_.assign(view_.def().columns.size(), -1);
    for (size_t c = 0; c < shown_.size(); ++c) modelColumn_[size_t(shown_[c].result)] = int(c);
}

// A flat table: a valid parent has no rows or columns.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

const engine::ResultColumn& GridModel::resultColumn(int column) const {
    return view_.def().columns[size_t(shown_[size_t(column)].result)];
}

const engine::DisplayColumn& GridModel::displayColumn(int column) const {
    return view_.def().display[shown_[size_t(column)].display];
}

int GridModel::columnOf(const std::string& name) const {
    const int result = view_.hasDefinition() ? view_.def().columnIndex(name) : -1;
    // A name missing from the definition, or a column that is not shown, gives -1.
    return result < 0 ? -1 : modelColumn_[size_t(result)];
}

Value GridModel::valueAt(const QModelIndex& index) const {
    return view_.item(dataRow(index.row()), engine::ColumnIndex(shown_[size_t(index.column())].result));
}

QString GridModel::shownTextAt(long dataRow, int column) const {
    const Value value = view_.item(dataRow, engine::ColumnIndex(shown_[size_t(column)].result));
    return shownText(displayColumn(column), value);
}

QString GridModel::shownText(const engine::DisplayColumn& display, const Value& value) const {
    // A code list shows the shown text of the matching code; an unmatched code falls through to
    // plain formatting.
    if (display.style == EditStyle::CodeList && !isNull(value)) {
        const std::string stored = *asText(value);
        for (const auto& [shown, code] : display.codes)
            if (code == stored) return QString::fromStdString(shown);
    }
    // A drop-down asks the drop sources for the text its stored value shows as.
    if (display.style == EditStyle::DropDown && drops_ && !isNull(value))
        return QString::fromStdString(drops_->shownText(display, *asText(value)));
    return formatCell(value, display.format);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const engine::DisplayColumn& display = displayColumn(index.column());
    const bool checkBox = display.style == EditStyle::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
        // Check box cells show no text, only their check state.
        return checkBox ? QVariant() : QVariant(shownText(display, valueAt(index)));
    case Qt::EditRole:
        return editText(valueAt(index), display);
    case Qt::CheckStateRole:
        if (!checkBox) return {};
        // Ticked only when the stored text equals checkOn; any other value shows unchecked.
        return asText(valueAt(index)) == display.checkOn ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        // Decimals are right-aligned and everything else left-aligned, both centred vertically.
        if (resultColumn(index.column()).type == ColumnType::Decimal)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers show the data row number; a section outside the rows shows section + 1.
    if (orientation == Qt::Vertical) return qlonglong(section >= 0 && section < rows_ ? dataRow(section) : section + 1);
    if (section < 0 || section >= columnCount()) return {};
    // A heading set with setHeaderData overrides the label until readDefinition clears them.
    if (const auto heading = headings_.find(section); heading != headings_.end()) return heading->second;
    return QString::fromStdString(displayColumn(section).label);
}

bool GridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return false;
    headings_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const engine::DisplayColumn& display = displayColumn(index.column());
    // Read-only cells can still be selected, but are neither editable nor checkable.
    if (display.readOnly) return f;
    return f | (display.style == EditStyle::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Flags are checked first, so read-only cells refuse every role.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const engine::DisplayColumn& display = displayColumn(index.column());
    if (display.style == EditStyle::CheckBox) {
        if (role != Qt::CheckStateRole) return false;
        const bool ticked = value.toInt() == Qt::Checked;
        // The ticked or cleared text is stored through store, so it is converted like typed text.
        return store(index, QString::fromStdString(ticked ? display.checkOn : display.checkOff));
    }
    if (role != Qt::EditRole) return false;
    if (display.style == EditStyle::CodeList || display.style == EditStyle::DropDown)
        return storeEntry(index, value.toString());
    return store(index, value.toString());
}

// A drop-down or code-list cell takes only the values its entries store.
bool GridModel::storeEntry(const QModelIndex& index, const QString& stored) {
    const engine::DisplayColumn& display = displayColumn(index.column());
    if (!isEntry(display, stored.toStdString())) return refuse(index, QStringLiteral("“%1”不在下拉列表中，只能选择列表中的项目").arg(excerptOf(stored)));
    return store(index, stored);
}

bool GridModel::isEntry(const engine::DisplayColumn& display, const std::string& stored) const {
    if (display.style == EditStyle::CodeList)
        return std::any_of(display.codes.begin(), display.codes.end(),
                           [&](const auto& entry) { return entry.second == stored; });
    // A row above 0 means the value is among the drop-down's rows; without drop sources nothing is
    // an entry.
    return drops_ && drops_->rowOf(display, stored) > 0;
}

CellInput GridModel::readInput(int column, const QString& text) const {
    const engine::DisplayColumn& display = displayColumn(column);
    const std::string wanted = text.toStdString();
    switch (display.style) {
    case EditStyle::CheckBox:
        // A check box takes only its on or off text, matched exactly.
        if (wanted == display.checkOn || wanted == display.checkOff) return {Value(wanted), {}};
        return {std::nullopt, QStringLiteral("“%1”不是本列可取的值").arg(excerptOf(text))};
    case EditStyle::CodeList:
        // A code list takes the shown text and stores its code; other text falls through, so a
        // code typed as stored is also accepted.
        for (const auto& [shown, code] : display.codes)
            if (shown == wanted) return {Value(code), {}};
        [[fallthrough]];
    case EditStyle::DropDown:
        if (!isEntry(display, wanted))
            return {std::nullopt, QStringLiteral("“%1”不在下拉列表中，只能选择列表中的项目").arg(excerptOf(text))};
        return {Value(wanted), {}};
    case EditStyle::Edit:
    case EditStyle::EditMask:
        break;
    }
    // Edit styles convert the text by the result column's type and the display's settings.
    return readCellText(text, resultColumn(column), display);
}

QString GridModel::copyText(const QModelIndex& index) const {
    const engine::DisplayColumn& display = displayColumn(index.column());
    const Value value = valueAt(index);
    switch (display.style) {
    case EditStyle::CodeList:
        // A code list copies its shown text, which readInput maps back to the code when pasted.
        return shownText(display, value);
    case EditStyle::DropDown:  // the stored value: the entry a paste looks for
    case EditStyle::CheckBox:
        return QString::fromStdString(asText(value).value_or(std::string()));
    case EditStyle::Edit:
    case EditStyle::EditMask:
        break;
    }
    return editText(value, display);
}

bool GridModel::store(const QModelIndex& index, const QString& text) {
    const CellInput input = readCellText(text, resultColumn(index.column()), displayColumn(index.column()));
    if (!input.value) return refuse(index, input.problem);
    // Any result other than 1 from the view counts as a refusal.
    if (view_.setitem(dataRow(index.row()), engine::ColumnIndex(shown_[size_t(index.column())].result), *input.value) != 1)
        return refuse(index, QStringLiteral("“%1”不能存入本列").arg(excerptOf(text)));
    // setitem queues the cell's change; flushing now repaints it before store returns, and the
    // queued call later finds nothing pending.
    flushChanges();
    return true;
}

bool GridModel::refuse(const QModelIndex& index, const QString& problem) const {
    const engine::DisplayColumn& display = displayColumn(index.column());
    const QString name = QString::fromStdString(display.label.empty() ? display.column : display.label);
    // The message names the data row, not the model row, so it matches the row header.
    notice(messageParent_,
               QStringLiteral("第%1行“%2”：%3。单元格保持原值。").arg(dataRow(index.row())).arg(name, problem));
    return false;
}

void GridModel::rowsReset() {
    // Compares definition names to tell a new definition from new rows of the same one.
    const bool newDefinition = definitionName_ != (view_.hasDefinition() ? view_.def().name : std::string());
    beginResetModel();
    // Pending changes are dropped, since a reset repaints everything.
    pending_ = {};
    if (newDefinition) {
        readDefinition();
        // A new definition drops the sort, since its columns may differ.
        sortColumn_ = -1;
    }
    rows_ = int(view_.rowcount());
    // Fetched afresh, undone or a row deleted: the rows keep the order the operator chose.
    order_ = sortColumn_ < 0 ? std::vector<int>() : sortedOrder(sortColumn_, sortOrder_);
    places_ = placesOf(order_);
    endResetModel();
    if (newDefinition) emit definitionChanged();
    if (newDefinition) emit orderChanged(sortColumn_, sortOrder_);
    // Totals are marked as changed for the next flush.
    totalsChanged();
}

void GridModel::rowsAppended(long first, long count) {
    if (count <= 0) return;
    // Data rows count from 1, so an append that follows on starts at rows_ + 1: with 10 rows, 3
    // appended from 11 become model rows 10 to 12. Anything else resets.
    if (first - 1 != rows_) return rowsReset();  // out of step: show the rows afresh
    beginInsertRows({}, rows_, rows_ + int(count) - 1);
    // The order is extended only when sorted; an empty order means the rows are shown in data
    // order.
    for (int row = rows_; row < rows_ + int(count) && !order_.empty(); ++row) {
        order_.push_back(row);
        places_.push_back(row);
    }
    rows_ += int(count);
    endInsertRows();
    // The appended rows were put at the end; sorting again moves them to their places.
    if (sortColumn_ >= 0) reorder(sortColumn_, sortOrder_);  // the added rows take their places
    totalsChanged();
}

void GridModel::cellsChanged(long first, long last, int column) {
    // Changes to result columns that are not shown are ignored.
    if (column < 0 || size_t(column) >= modelColumn_.size() || modelColumn_[size_t(column)] < 0) return;
    // Clamped to data rows 1 to rows_; a range wholly outside gives first > last and is skipped.
    first = std::max(first, 1L);
    last = std::min(last, long(rows_));
    if (first > last) return;
    const int shownColumn = modelColumn_[size_t(column)];
    if (first == last) {
        // One changed row is mapped through the sort order to its model row.
        pending_.add(modelRow(first), shownColumn);
    } else if (order_.empty()) {
        // Unsorted, data rows first to last are model rows first - 1 to last - 1.
        pending_.add(int(first - 1), shownColumn);
        pending_.add(int(last - 1), shownColumn);
    } else {  // sorted: a run of data rows is spread over the column
        pending_.add(0, shownColumn);
        pending_.add(rows_ - 1, shownColumn);
    }
    scheduleFlush();
}

void GridModel::scheduleFlush() {
    // Only one queued flush is outstanding at a time; later changes join the pending rectangle.
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(this, &GridModel::flushChanges, Qt::QueuedConnection);
}

void GridModel::flushChanges() {
    flushQueued_ = false;
    if (!pending_.empty()) {
        const Pending p = pending_;
        pending_ = {};
        // The bottom is clamped to the last model row so that the index built from it stays valid.
        const int bottom = std::min(p.bottom, rows_ - 1);
        if (p.top <= bottom) emit dataChanged(index(p.top, p.left), index(bottom, p.right));
    }
    if (totalsPending_) {
        totalsPending_ = false;
        emit totalsUpdated();
    }
}

std::vector<int> GridModel::sortedOrder(int column, Qt::SortOrder order) const {
    const engine::ColumnIndex result(shown_[size_t(column)].result);
    // The order sorts model rows 0 to rows_ - 1, reading data row row + 1 for each value and its
    // shown text.
    return sortedRows(
        rows_, resultColumn(column).type,
        order == Qt::AscendingOrder ? SortDirection::Ascending : SortDirection::Descending,
        [&](int row) { return view_.item(row + 1, result); },
        [&](int row) { return shownTextAt(row + 1, column); });
}

void GridModel::sort(int column, Qt::SortOrder order) {
    // An out-of-range column means unsorted.
    if (column < 0 || column >= columnCount()) column = -1;
    // Nothing happens when the column is unchanged and either unsorted or already in this order.
    if (column == sortColumn_ && (column < 0 || order == sortOrder_)) return;
    reorder(column, order);
}

void GridModel::reorder(int column, Qt::SortOrder order) {
    // Pending changes are sent first, while their rows still refer to the current order.
    flushChanges();
    std::vector<int> next = column < 0 ? std::vector<int>() : sortedOrder(column, order);
    emit aboutToReorder();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Current cell, open editor and the like stay with their data row.
    const QModelIndexList before = persistentIndexList();
    std::vector<long> rowsBefore;
    rowsBefore.reserve(size_t(before.size()));
    // Each persistent index's data row is recorded before the order changes, then mapped to its
    // new model row after.
    for (const QModelIndex& index : before) rowsBefore.push_back(dataRow(index.row()));
    order_ = std::move(next);
    places_ = placesOf(order_);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.push_back(index(modelRow(rowsBefore[size_t(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit orderChanged(sortColumn_, sortOrder_);
}

}  // namespace vandra::ui::grid
