#pragma once
// The program's own settings that outlast a run, kept in the database (table
// xtcs, one row per name) so every workstation prints the same tags. Callers
// run these inside a unit of work of their own.
#include <optional>
#include <string>

#include "runtime/db/transaction.h"

namespace vandra::stock {

// The value stored under `name`; nullopt when there is none (status ok).
DbStatus readSetting(Transaction& tx, const std::string& name, std::optional<std::string>& value);
// Stores `value` under `name`, replacing what was there.
DbStatus writeSetting(Transaction& tx, const std::string& name, const std::string& value);

}  // namespace vandra::stock
