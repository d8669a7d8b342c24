#pragma once
// The query of the day's sales (grid definition "datawin_xstj"): every sale
// and every return whose time lies in a range, both ends inside, in time
// order and by number within a second (the database sorts them: the grid
// takes them as they come). A sale's
// amounts stand as paid; a return's stand negative under the method that
// paid the money back, so each method's total is what the till holds for
// it. No value is spliced into the SQL text; only the date-time comparison
// comes from the dialect.
#include "runtime/db/dialect.h"
#include "runtime/engine/query.h"

namespace vandra::sales {

engine::Query daySalesQuery(const DateTime& from, const DateTime& to, const Dialect& dialect);

}  // namespace vandra::sales
