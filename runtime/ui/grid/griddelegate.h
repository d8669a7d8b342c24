#pragma once
// Editors for the edit styles of a grid's display columns: a line edit for
// edit and edit mask, a fixed list for a code list, the child rows laid out as
// their definition shows them for a drop-down. Check boxes need no editor. The
// delegate keeps track of the one open editor so that a script can commit it.
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace vandra::ui::grid {

class GridModel;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridModel& model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Puts the open editor's text into its row and closes it: 1, or 1 when no
    // editor is open, or -1 when the text does not convert (after the message
    // the cell keeps its old value).
    int acceptOpenEditor();
    QWidget* openEditor() const { return editor_; }

    // Rows to move after the editor closes: 1 after Enter, -1 after
    // Shift+Enter, 0 otherwise or when the typed text was refused (the
    // operator corrects it where it is). Reading it clears it.
    int takeEnterStep();

    // A value wider than its cell is drawn shortened (see cellfit.h) and shows
    // whole as the cell's tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool commit(QWidget* editor, const QModelIndex& index) const;

    GridModel& model_;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex editing_;
    int enterStep_ = 0;
    mutable bool lastCommitRefused_ = false;
};

}  // namespace vandra::ui::grid
