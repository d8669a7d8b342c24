#pragma once
// Stores one certificate record as a new, unsold item: one INSERT and its own
// COMMIT, so every stored row is durable at once. A number already held by
// the other item table is refused like one already in its own. A refused row
// is rolled back, so it leaves nothing behind for the rows that follow.
#include <optional>
#include <string>

#include "db/transaction.h"
#include "reception/reception_record.h"

namespace vandra::reception {

// Nothing when the row was inserted and committed; otherwise why not, in
// words the operator understands (the driver's text when nothing better fits).
std::optional<std::string> insertItem(Transaction& tx, const Target& target, const ReceptionRecord& record);

}  // namespace vandra::reception
