#pragma once
// The audit window's query: audit rows of a time range (both ends inside),
// optionally of one operator, one action and one certificate number or
// table key, each with the operator's name, in the order they were written.
#include <optional>
#include <string>

#include "runtime/db/dialect.h"
#include "runtime/engine/query.h"
#include "runtime/values/datetime.h"

namespace vandra::admin {

struct AuditFilter {
    DateTime from, to;
    std::string operatorCode, action, key;  // empty: any
};

engine::Query auditQuery(const AuditFilter& filter, const Dialect& dialect);

}  // namespace vandra::admin
