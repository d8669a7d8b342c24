#pragma once
// The editor widgets a grid cell opens, one per edit style.
#include <QComboBox>
#include <QLineEdit>
#include <optional>
#include <string>

#include "runtime/engine/definition.h"

namespace vandra::ui::grid {

class DropSources;

// Edit and edit mask: a frameless line edit taking any text; the cell reads
// it by its column's type (see celltext.h) and refuses what does not convert.
QLineEdit* makeLineEdit(QWidget* parent, const engine::DisplayColumn& display);

// A list that takes no typed text and starts at the stored value's entry.
class EntryList : public QComboBox {
    Q_OBJECT
public:
    explicit EntryList(QWidget* parent);
    // The value the chosen entry stores; empty when none is chosen.
    virtual std::optional<std::string> chosenValue() const = 0;
    virtual void choose(const std::string& stored) = 0;
};

// Code list: shown texts, each storing its value.
EntryList* makeCodeList(QWidget* parent, const engine::DisplayColumn& display);

// Drop-down data view: the child rows in a table with the child definition's
// display columns; the chosen row stores its data column.
EntryList* makeDropDown(QWidget* parent, const engine::DisplayColumn& display, DropSources& drops);

}  // namespace vandra::ui::grid
