/*
 * Builds the editor for each display column's edit style and loads the stored text into it. On
 * commit it writes back only changed text, through the model's setData, so a refusal shows a
 * message and leaves the cell as it was. The delegate records the one open editor and its cell,
 * clearing them when that editor is destroyed, so acceptOpenEditor can commit and close it from
 * outside the view. Enter sets a step of one row down or up, which the view reads with
 * takeEnterStep after the editor closes; a refused commit turns the step to 0. Painting shortens a
 * value too wide for its cell, and the tooltip shows the whole value only when it was shortened.
 */
#include "runtime/ui/grid/griddelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include "runtime/ui/grid/cellfit.h"
#include "runtime/ui/grid/editors.h"
#include "runtime/ui/grid/gridmodel.h"

namespace vandra::ui::grid {

using engine::EditStyle;

GridDelegate::GridDelegate(GridModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const engine::DisplayColumn& display = model_.displayColumn(index.column());
    QWidget* editor = nullptr;
    switch (display.style) {
    case EditStyle::CheckBox:
        return nullptr;  // ticked and cleared in place
    case EditStyle::CodeList:
        editor = makeCodeList(parent, display);
        break;
    case EditStyle::DropDown:
        // Without drop sources a drop-down cell opens no editor at all.
        if (!model_.drops()) return nullptr;
        editor = makeDropDown(parent, display, *model_.drops());
        break;
    case EditStyle::Edit:
    case EditStyle::EditMask:
        editor = makeLineEdit(parent, display);
        break;
    }
    // The members are mutable because createEditor is const.
    editor_ = editor;
    editing_ = index;
    return editor;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Clears the record only for the tracked editor, so an older editor destroyed late does not
    // lose track of a newer one.
    if (editor == editor_) {
        editor_ = nullptr;
        editing_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString stored = index.data(Qt::EditRole).toString();
    // A list selects the entry with the stored value; any other kind of editor is left as made.
    if (auto* list = qobject_cast<EntryList*>(editor)) return list->choose(stored.toStdString());
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(stored);
}

// A refused text has been named in a message; the editor closes and the cell
// shows its old value again, the same in every grid.
void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    // Records the result for takeEnterStep, which the view reads once the editor has closed.
    lastCommitRefused_ = !commit(editor, index);
}

// Enter commits as in a spreadsheet; the view moves on once the editor has
// closed (see takeEnterStep). The base class does the committing.
bool GridDelegate::eventFilter(QObject* editor, QEvent* event) {
    // ShortcutOverride comes before the key press, so Enter is caught in both.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    const auto* key = keyEvent ? static_cast<QKeyEvent*>(event) : nullptr;
    if (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // Enter belongs to the cell, not to a shortcut of the window
            return true;
        }
        // Shift+Enter moves up one row, Enter alone down one.
        enterStep_ = key->modifiers() & Qt::ShiftModifier ? -1 : 1;
        // The flag is reset so that the commit which follows decides whether the step stands.
        lastCommitRefused_ = false;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

int GridDelegate::takeEnterStep() {
    // For example Enter on refused text sets a step of 1 and a refusal, so 0 is returned; both are
    // cleared so a later close does not move either.
    const int step = lastCommitRefused_ ? 0 : enterStep_;
    enterStep_ = 0;
    lastCommitRefused_ = false;
    return step;
}

// An editor that was left unchanged stores nothing, so the row does not
// count as modified.
bool GridDelegate::commit(QWidget* editor, const QModelIndex& index) const {
    // Compares with the edit text the editor was loaded with: unchanged text returns true without
    // a setData call.
    const QString before = index.data(Qt::EditRole).toString();
    if (auto* list = qobject_cast<EntryList*>(editor)) {
        const auto chosen = list->chosenValue();
        // A list with nothing chosen stores nothing and counts as accepted.
        if (!chosen || QString::fromStdString(*chosen) == before) return true;
        return model_.setData(index, QString::fromStdString(*chosen), Qt::EditRole);
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text() == before || model_.setData(index, line->text(), Qt::EditRole);
    // Any other editor stores nothing and counts as accepted.
    return true;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->features & QStyleOptionViewItem::HasDisplay) || option->rect.isEmpty()) return;  // not drawn: a size asked
    // Decimal columns are marked so fitCellText can shorten numbers their own way.
    const bool number = model_.resultColumn(index.column()).type == ColumnType::Decimal;
    // For example a 100-pixel cell with a margin of 4 leaves 92 pixels for the text.
    const int room = option->rect.width() - 2 * cellTextMargin(option->widget);
    option->text = fitCellText(option->text, number, option->fontMetrics, room);
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        QStyleOptionViewItem shown = option;
        // Builds the option as it is painted, so the shortened text can be compared with the full
        // value.
        initStyleOption(&shown, index);
        const QString full = index.data(Qt::DisplayRole).toString();
        // Check box cells have no display text and so get no tooltip here.
        if (shown.features & QStyleOptionViewItem::HasDisplay && shown.text != full) {
            QToolTip::showText(event->globalPos(), full, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

int GridDelegate::acceptOpenEditor() {
    if (!editor_ || !editing_.isValid()) return 1;
    const bool stored = commit(editor_, editing_);
    // NoHint closes the editor without an Enter step, so the current row does not move.
    emit closeEditor(editor_, NoHint);
    return stored ? 1 : -1;
}

}  // namespace vandra::ui::grid
