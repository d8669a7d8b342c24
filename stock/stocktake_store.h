#pragma once
// The stock-take in the database. A count (table pdb) is open until it is
// closed; each scan is one row of pdmx, written and committed as it is made,
// so a count survives closing its window and restarting the program, and
// goes on from any workstation. Closing a count stores the unsold items of
// its scope that were never scanned (pdqs), as they stood at that moment.
//
// Callers hold the connection (a ConnectionClaim) and run each call in a
// unit of work of its own.
#include <optional>
#include <string>

#include "runtime/db/transaction.h"

namespace vandra::stock {

// What a scan found; the numbers are the codes stored in pdmx.jg.
enum class ScanResult { InStock = 1, Sold = 2, Unknown = 3, Repeated = 4, BothTables = 5 };
// Which unsold items a closed count expects: all, the pendant items (gj) or the inlaid items (xql).
enum class Scope { All, Pendant, Inlaid };

// The scope as the operator names it ("全部", "挂件", "镶嵌").
const char* scopeName(Scope scope);

// Scans and the close of one count take turns: each holds the count (its
// row in pdb) from its first statement to the end of its unit of work. So a
// scan is stored wholly before a close, which then sees it, or is refused
// after it; and two scans of one count never classify or number a scan
// without seeing the other's.

// The count in progress, if any (the newest open one). Only reads.
DbStatus findOpenCount(Transaction& tx, std::optional<Decimal>& pdh);
// The count to scan into: the one in progress, or else a new one numbered
// after the last. Two workstations that start counting at the same moment
// count into one count. The count is held until the unit of work ends.
DbStatus joinOrBeginCount(Transaction& tx, Decimal& pdh);
// Looks the certificate number up and stores the scan with what it found; a
// number scanned before in the count is a repeat, however close together
// the two workstations scanned it. A count closed meanwhile (by another
// workstation) takes no more scans: that is reported as not found, and
// nothing is stored.
DbStatus recordScan(Transaction& tx, const Decimal& pdh, const std::string& zsh, ScanResult& result,
                    std::string& tables);
// Closes the count and stores the unsold items of the scope it never scanned
// (`missing` is their number), after every scan stored before it. Refused
// when the count is no longer open (another workstation closed it): reported as not found.
DbStatus closeCount(Transaction& tx, const Decimal& pdh, Scope scope, long long& missing);

}  // namespace vandra::stock
