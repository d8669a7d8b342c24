#pragma once
// The keys of a grid's rows checked before a save sends anything, so the
// operator hears which row is wrong rather than the database's refusal: a key
// is trimmed of blanks around it (spaces, tabs, full-width spaces) in the
// grid itself; an empty key, one repeated by another row, or one that another
// row of the same save still holds as it stood when read (keys swapped
// between rows: rows are saved in order, so a later row still holds it) is
// refused, as is a text
// wider than its column in a changed row. Columns without a label of their
// own are named `unlabelled`.
#include <string>

#include "runtime/engine/dataview.h"
#include "runtime/engine/problem.h"

namespace vandra::engine {

Problem checkKeysBeforeSave(DataView& rows, const std::string& unlabelled);

// `text` without blanks at either end (ASCII blanks and U+3000).
std::string trimBlanks(const std::string& text);

}  // namespace vandra::engine
