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

// Why a row was not stored: its number is held already (by this item table
// or the other), or the INSERT or its COMMIT failed with the driver's error.
struct ItemRefusal {
    enum class Kind { NumberTaken, InsertFailed, CommitFailed } kind = Kind::InsertFailed;
    DbError db;
};

// Nothing when the row was inserted and committed; otherwise why not.
std::optional<ItemRefusal> insertItem(ConnectionClaim& claim, const Target& target, const ReceptionRecord& record);

}  // namespace vandra::reception
