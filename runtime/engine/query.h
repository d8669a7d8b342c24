#pragma once
// A query of the caller's whose result columns are a definition's, in order.
#include <string>
#include <vector>

#include "runtime/values/value.h"
#include "runtime/engine/definition.h"

namespace vandra::engine {

struct Query {
    std::string sql;
    std::vector<ColumnType> types;
    std::vector<Value> params;
    // A result of a few rows (a certificate number as scanned, a report's
    // groups): read in one go rather than in parts through a cursor, which
    // would take three statements where one does, and which a database may
    // plan for its first rows rather than for the whole aggregate.
    bool fewRows = false;
};

}  // namespace vandra::engine
