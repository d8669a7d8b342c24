#include "admin/reports/repricing_audit.h"

namespace vandra::reports {

// The program keeps no audit trail yet: nothing to record.
DbStatus auditRepricing(Transaction&, const std::vector<MaterialPrice>&, const std::vector<RepricedItem>&) {
    return DbStatus::done();
}

}  // namespace vandra::reports
