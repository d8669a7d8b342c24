/*
 * Builds the cell editors: a frameless line edit, and two read-only combo boxes derived from
 * EntryList. CodeList keeps each code's shown text with its stored value as item data; DropDown
 * shows the child rows in a table popup over an EntryRows model, where combo index i is child row
 * i + 1. choose and chosenValue convert between stored values and the current index.
 */
#include "runtime/ui/grid/editors.h"

#include <QHeaderView>
#include <QTableView>

#include "runtime/ui/grid/cellformat.h"
#include "runtime/ui/grid/columnwidths.h"
#include "runtime/ui/grid/dropsources.h"
#include "runtime/ui/grid/entryrows.h"

namespace vandra::ui::grid {
namespace {

class CodeList : public EntryList {
public:
    CodeList(QWidget* parent, const engine::DisplayColumn& display) : EntryList(parent) {
        for (const auto& [shown, stored] : display.codes)
            addItem(QString::fromStdString(shown), QString::fromStdString(stored));
    }
    std::optional<std::string> chosenValue() const override {
        // Index -1 means nothing is chosen, as set by the EntryList constructor, or by choose with
        // an unknown value, since findData then returns -1.
        if (currentIndex() < 0) return std::nullopt;
        return itemData(currentIndex()).toString().toStdString();
    }
    void choose(const std::string& stored) override { setCurrentIndex(findData(QString::fromStdString(stored))); }
};

class DropDown : public EntryList {
public:
    DropDown(QWidget* parent, const engine::DisplayColumn& display, DropSources& drops)
        : EntryList(parent), display_(display), drops_(drops) {
        const engine::DataView* rows = drops.rowsFor(display);
        // Without child rows the list stays empty and nothing can be chosen.
        if (!rows) return;
        auto* list = new EntryRows(*rows, this);
        setModel(list);
        setView(makeRowTable(*list, rows->def()));
        // The closed combo shows the display column; when that column is not among the shown ones,
        // columnOf gives -1 and column 0 is used.
        setModelColumn(std::max(list->columnOf(display.dropDisplayColumn), 0));
    }
    std::optional<std::string> chosenValue() const override {
        if (currentIndex() < 0) return std::nullopt;
        return drops_.storedAt(display_, currentIndex() + 1);
    }
    // rowOf returns 0 for no match, which becomes index -1 and clears the choice; row 3 becomes
    // index 2.
    void choose(const std::string& stored) override { setCurrentIndex(int(drops_.rowOf(display_, stored)) - 1); }

private:
    // The child rows as their definition lays them out: labels over columns, one row per entry.
    QTableView* makeRowTable(EntryRows& list, const engine::Definition& def) {
        auto* table = new QTableView(this);
        table->setModel(&list);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->verticalHeader()->hide();
        table->setShowGrid(false);
        table->setFont(font());
        setRowHeights(*table);
        // The popup is at least as wide as all its columns together, plus 4 pixels.
        table->setMinimumWidth(applyColumnWidths(*table, def) + 4);
        return table;
    }

    engine::DisplayColumn display_;
    DropSources& drops_;
};

}  // namespace

// Every key reaches the text, under a mask too: what does not convert is
// refused with a message when the cell is left, as in every other cell.
QLineEdit* makeLineEdit(QWidget* parent, const engine::DisplayColumn&) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

EntryList::EntryList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setCurrentIndex(-1);
}

EntryList* makeCodeList(QWidget* parent, const engine::DisplayColumn& display) {
    return new CodeList(parent, display);
}

EntryList* makeDropDown(QWidget* parent, const engine::DisplayColumn& display, DropSources& drops) {
    return new DropDown(parent, display, drops);
}

}  // namespace vandra::ui::grid
