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
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/engine/query.h"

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
// What one scan found and stored.
struct Scan {
    ScanResult result = ScanResult::Unknown;
    std::string zsh;     // the number stored: the item's own once one matched, else as scanned
    std::string tables;  // the tables holding it: "gj", "xql", "gj,xql" or empty
    // Stored numbers that differ from the scanned one, and from each other,
    // only in the case of their letters, none of them exactly as scanned:
    // which item was meant is not known, so nothing is stored.
    std::vector<std::string> lookalikes;
    // The stored scan row as the database holds it: xh and smsj.
    Decimal xh = 0;
    DateTime scannedAt;
};
// One statement (after the one that holds the count) classifies the scan and
// stores it; where the driver takes several statements at once, both go in
// one round trip. Looks the certificate number up without regard to the case of A-Z (a
// number exactly as stored wins over one differing in case) and stores the
// scan with what it found; an item scanned before in the count, or an
// unknown number scanned before in either case, is a repeat, however close
// together the two workstations scanned it. A count closed meanwhile (by
// another workstation) takes no more scans: that is reported as not found,
// and nothing is stored.
DbStatus recordScan(Transaction& tx, const Decimal& pdh, const std::string& scanned, Scan& scan);
// The unsold items of the scope that count `pdh` has not scanned so far, as
// rows of the missing list (pdh, bm, zsh, mc, zl, sj). Only reads.
engine::Query missingSoFar(const Dialect& dialect, const Decimal& pdh, Scope scope);
// Closes the count and stores the unsold items of the scope it never scanned
// (`missing` is their number), after every scan stored before it. Refused
// when the count is no longer open (another workstation closed it): reported as not found.
DbStatus closeCount(Transaction& tx, const Decimal& pdh, Scope scope, long long& missing);

}  // namespace vandra::stock
