#pragma once
// Reads a tab-separated import file into new rows of a definition.
#include <string>
#include <vector>

#include "runtime/engine/definition.h"
#include "runtime/engine/problem.h"
#include "runtime/engine/rowstore.h"

namespace vandra::engine {

// One record per line, fields in the order of the result columns, separated
// by one tab; LF or CRLF; blank lines skipped; an empty field is null. All or
// nothing: on the first bad line `out` stays empty and `error` names the
// line, the column label and the text.
bool importRows(const std::string& path, const Definition& def, RowBatch& out,
                Problem& error);

}  // namespace vandra::engine
