#pragma once
// Text typed into a grid cell, read as a value of the column's type. A text
// that does not convert gives no value and a reason for the operator.
#include <QString>
#include <optional>

#include "runtime/engine/definition.h"

namespace vandra::ui::grid {

struct CellInput {
    std::optional<Value> value;  // empty when the text is refused
    QString problem;             // why, in the operator's words
};

// An empty text is null for decimal and date-time columns and an empty text
// for text columns. Decimals are read exactly (never through binary floating
// point); with an edit mask such as "###,##0.###" thousands separators are
// allowed and the places are limited to those of the mask. Texts must fit the
// column's GBK width.
CellInput readCellText(const QString& typed, const engine::ResultColumn& column,
                       const engine::DisplayColumn& display);

// The part of a typed text that a message quotes (see values/excerpt.h).
QString excerptOf(const QString& text);

// The text an editor starts with: the stored value without display formatting
// (numbers plain, date-times yyyy-mm-dd hh:mm:ss), grouped under an edit mask.
QString editText(const Value& value, const engine::DisplayColumn& display);

}  // namespace vandra::ui::grid
