/*
 * Turns a selection into tab-separated text, and a pasted column of text into stored values in two
 * passes: first every line goes through the model's input checks, then a snapshot is taken and
 * each value is written into the data view. If any write fails, the snapshot is restored. The
 * outcome carries the snapshot, the data rows whose value actually changed and the result column.
 * PasteUndo keeps these and listens to the view, dropping the undo on any later reset, append or
 * cell change that it does not cause itself.
 */
#include "runtime/ui/grid/gridclipboard.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <set>

#include "runtime/ui/grid/gridmodel.h"

namespace vandra::ui::grid {
namespace {

// A cell's text on one line and in one field, whatever it holds.
QString oneField(QString text) {
    // A tab would start a new field and a line end a new row, so each becomes a space: "a\tb"
    // copies as "a b".
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString columnName(const GridModel& model, int column) {
    const auto& display = model.displayColumn(column);
    // Uses the label, or the column name when the label is empty.
    return QString::fromStdString(display.label.empty() ? display.column : display.label);
}

PasteOutcome refused(QString problem) {
    PasteOutcome outcome;
    outcome.problem = std::move(problem);
    return outcome;
}

// The model rows a paste of `count` values goes to.
std::vector<int> targetRows(const GridModel& model, std::vector<int> selected, int current, int count,
                            QString& problem) {
    // Several cells of one row give that row more than once: [4, 2, 4] becomes [2, 4].
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (selected.size() > 1) {
        if (count == 1) return selected;  // one value fills every selected row
        // For example 3 values into 3 selected rows go one per row, in the order shown.
        if (int(selected.size()) == count) return selected;
        problem = QStringLiteral("复制了%1个值，但选中了%2行：请选中同样多的行，或只选一个单元格从它往下粘贴。")
                      .arg(count)
                      .arg(selected.size());
        return {};
    }
    // With one row or none selected, the paste starts at that row or else at the current row.
    const int first = selected.empty() ? current : selected.front();
    if (first < 0) {
        problem = QStringLiteral("请先选中要粘贴到的单元格。");
        return {};
    }
    // For example 5 values from row 8 of 10: 8 + 5 = 13 is more than 10, and the message says only
    // 2 rows remain.
    if (first + count > model.rowCount()) {
        problem = QStringLiteral("复制了%1个值，从所选单元格往下只有%2行。").arg(count).arg(model.rowCount() - first);
        return {};
    }
    std::vector<int> rows(static_cast<size_t>(count));
    // Consecutive model rows from the start: first, first + 1 and so on up to first + count - 1.
    for (int i = 0; i < count; ++i) rows[size_t(i)] = first + i;
    return rows;
}

}  // namespace

QString copiedText(const GridModel& model, const QModelIndexList& selected, const QModelIndex& current) {
    // With nothing selected but a valid current cell, only that cell is copied.
    const QModelIndexList cells = selected.isEmpty() && current.isValid() ? QModelIndexList{current} : selected;
    std::map<int, std::set<int>> byRow;  // model row -> columns, in the order shown
    // Every line gets a field for each column used anywhere: cells in row 1 at columns {0, 2} and
    // in row 2 at column {1} give three fields per line, with the unchosen ones empty.
    std::set<int> columns;
    for (const QModelIndex& cell : cells) {
        byRow[cell.row()].insert(cell.column());
        columns.insert(cell.column());
    }
    QStringList lines;
    for (const auto& [row, chosen] : byRow) {
        QStringList fields;
        for (int column : columns)
            fields << (chosen.count(column) ? oneField(model.copyText(model.index(row, column))) : QString());
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList pastedLines(const QString& text) {
    QString plain = text;
    // Windows line ends become one line end, then lone carriage returns do too.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final line end is dropped: "a\nb\n" gives two values, and "\n" gives one empty
    // value.
    if (plain.endsWith(QLatin1Char('\n'))) plain.chop(1);
    return plain.split(QLatin1Char('\n'));
}

PasteOutcome pasteColumn(GridModel& model, const QString& text, int column, std::vector<int> rows, int current) {
    // Column checks come first, so a read-only or missing column is reported even when the
    // clipboard is empty.
    if (column < 0 || column >= model.columnCount()) return refused(QStringLiteral("请先选中要粘贴到的单元格。"));
    const QString name = columnName(model, column);
    const auto& display = model.displayColumn(column);
    if (display.readOnly) return refused(QStringLiteral("“%1”列不能修改，无法粘贴。").arg(name));
    if (text.isEmpty()) return refused(QStringLiteral("剪贴板中没有可粘贴的内容。"));
    const QStringList lines = pastedLines(text);
    // Any tab on any line means the text holds more than one column.
    if (std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.contains(QLatin1Char('\t')); }))
        return refused(QStringLiteral("剪贴板中有多列数据：一次只能粘贴一列。"));

    QString problem;
    // Asks targetRows for as many rows as there are lines.
    const std::vector<int> target = targetRows(model, std::move(rows), current, int(lines.size()), problem);
    if (target.empty()) return refused(problem);

    // Every value is read before any is stored: one refused value stores none.
    std::vector<Value> values;
    values.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i) {
        // A single line is used for every target row; otherwise line i goes to row i.
        const CellInput input = model.readInput(column, lines[lines.size() == 1 ? 0 : qsizetype(i)]);
        if (!input.value)
            return refused(QStringLiteral("第%1行“%2”：%3。没有粘贴任何值。")
                               .arg(model.dataRow(target[i]))
                               .arg(name, input.problem));
        values.push_back(*input.value);
    }

    engine::DataView& view = model.view();
    // Maps the display column to its result column in the view's definition, where the values are
    // stored.
    const engine::ColumnIndex result(view.def().columnIndex(display.column));
    PasteOutcome outcome;
    // The snapshot is taken before the first write, so a failure partway can restore the rows
    // already written.
    outcome.before = view.snapshot();
    outcome.column = result.index;
    for (size_t i = 0; i < target.size(); ++i) {
        const long row = model.dataRow(target[i]);
        const Value old = view.item(row, result);
        // Any result other than 1 counts as a failed store.
        if (view.setitem(row, result, values[i]) != 1) {
            view.restore(*outcome.before);
            return refused(QStringLiteral("第%1行“%2”：“%3”不能存入本列。没有粘贴任何值。")
                               .arg(row)
                               .arg(name, excerptOf(lines[lines.size() == 1 ? 0 : qsizetype(i)])));
        }
        // Only a cell whose value differs counts; pasting the values already there leaves changed
        // empty, and remember then offers no undo.
        if (view.item(row, result) != old) outcome.changed.push_back(row);
    }
    outcome.stored = true;
    return outcome;
}

// Listens for the whole life of the object; the destructor removes it again.
PasteUndo::PasteUndo(engine::DataView& view) : view_(view) { view_.addListener(this); }
PasteUndo::~PasteUndo() { view_.removeListener(this); }

void PasteUndo::remember(PasteOutcome&& pasted) {
    if (pasted.changed.empty()) return forget();  // nothing changed: nothing to undo
    before_ = std::move(pasted.before);
    changed_ = std::move(pasted.changed);
    column_ = pasted.column;
}

bool PasteUndo::available() const {
    if (!before_) return false;
    // A save accepts the changes without telling the views: the pasted cells
    // are then no longer modified, and putting the old rows back would undo a save.
    return std::all_of(changed_.begin(), changed_.end(),
                       [this](long row) { return view_.isModified(row, engine::ColumnIndex(column_)); });
}

bool PasteUndo::undo() {
    if (!available()) return false;
    // The flag stops the listener calls that restoring may cause from resetting before_ while
    // restore still reads the snapshot it holds.
    restoring_ = true;
    view_.restore(*before_);
    restoring_ = false;
    // The undo is used once: a second undo returns false.
    before_.reset();
    return true;
}

}  // namespace vandra::ui::grid
