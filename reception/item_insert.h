#pragma once
// Stores one certificate record as a new, unsold item: one INSERT and its own
// COMMIT in a unit of work of its own, so every stored row is durable at once
// and a refused row leaves nothing behind for the rows that follow. A number
// already held by the other item table is refused like one already in its
// own. A row that fails because the connection went is tried once more on a
// fresh one.
#include <optional>
#include <string>

#include "runtime/db/unit_of_work.h"
#include "reception/reception_record.h"

namespace vandra::reception {

// Nothing when the row was inserted and committed; otherwise why not, in
// words the operator understands (the driver's text when nothing better fits).
std::optional<std::string> insertItem(ConnectionClaim& claim, const Target& target, const ReceptionRecord& record);

}  // namespace vandra::reception
