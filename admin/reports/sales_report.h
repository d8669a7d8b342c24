#pragma once
// What sold and what it earned over a range of time, as one aggregate query
// over the sale lines (xsmx of the sales xsd in the range) and the returned
// lines (thmx of the returns thd in the range): a return counts where and
// when it was made, under the method that paid the money back, with the
// price refunded and the cost the sale had recorded, so every figure is
// net of returns. The sale tables name the workstation (gzz) that made a
// sale, not its operator: the operator is the one on the audit row the sale
// (or return) wrote for each line in its own unit of work (czrz: the item's
// number, the action, the sale's or return's number as note, the staff
// number), shown with the name czy gives. A line without such a row (the
// shop has no operators) has none.
#include "runtime/db/dialect.h"
#include "runtime/engine/query.h"
#include "runtime/values/datetime.h"

namespace vandra::reports {

enum class SalesGroup { Day, Month, Operator, Workstation, Payment };

// One row per group (k: "2024-03-07", "2024-03", the operator's staff number
// and name, the workstation or the payment method), in order of k: xs sales, th returns, js items (sold less
// returned), je takings, cb cost, ml gross profit, mll margin in percent of
// the takings (none where there are no takings). Both ends of the range are
// inside. Grid definition kSalesSummary.
engine::Query salesQuery(SalesGroup group, const DateTime& from, const DateTime& to, const Dialect& dialect);

}  // namespace vandra::reports
