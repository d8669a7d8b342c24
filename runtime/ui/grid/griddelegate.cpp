#include "ui/grid/griddelegate.h"

#include "ui/grid/editors.h"
#include "ui/grid/gridmodel.h"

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
        if (!model_.drops()) return nullptr;
        editor = makeDropDown(parent, display, *model_.drops());
        break;
    case EditStyle::Edit:
    case EditStyle::EditMask:
        editor = makeLineEdit(parent, display);
        break;
    }
    editor_ = editor;
    editing_ = index;
    return editor;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == editor_) {
        editor_ = nullptr;
        editing_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString stored = index.data(Qt::EditRole).toString();
    if (auto* list = qobject_cast<EntryList*>(editor)) return list->choose(stored.toStdString());
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(stored);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    commit(editor, index);
}

bool GridDelegate::commit(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<EntryList*>(editor)) {
        const auto chosen = list->chosenValue();
        return !chosen || model_.setData(index, QString::fromStdString(*chosen), Qt::EditRole);
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return model_.setData(index, line->text(), Qt::EditRole);
    return true;
}

int GridDelegate::acceptOpenEditor() {
    if (!editor_ || !editing_.isValid()) return 1;
    if (!commit(editor_, editing_)) return -1;
    emit closeEditor(editor_, NoHint);
    return 1;
}

}  // namespace vandra::ui::grid
