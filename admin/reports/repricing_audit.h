#pragma once
// The audit rows of a repricing, written inside the repricing's own unit of
// work, so a stored repricing always has them and a refused one has none.
#include <vector>

#include "admin/reports/repricing.h"

namespace vandra::reports {

// Records the day's prices and each repriced item (before and after).
// A failure fails the whole repricing.
DbStatus auditRepricing(Transaction& tx, const std::vector<MaterialPrice>& prices,
                        const std::vector<RepricedItem>& items);

}  // namespace vandra::reports
