#pragma once
// Every named data view definition the grids and data stores are bound to:
// the ten of the item, certificate and code tables, the two lists of the
// stock-take, the stock search and the sale being made.
namespace vandra::model {

// The items of the sale being made at the counter (the sale window's grid):
// only the price paid is editable.
inline constexpr const char* kSaleLinesDefinition = "datawin_xsmx";

// The sales and returns of a day or a range of days, one row each, the
// amounts per payment method (a return's negative, under the method that
// paid it back), so the totals line nets them.
inline constexpr const char* kDaySalesDefinition = "datawin_xstj";

// The operators, without their password hashes (read-only; the operators
// window changes them through its own fields).
inline constexpr const char* kOperatorsDefinition = "datawin_czy";
// Audit rows with the operator's name, as the audit window's filter reads them.
inline constexpr const char* kAuditDefinition = "datawin_czrz";
// One item's history, put together from the audit and the sale, return and
// stock-take tables.
inline constexpr const char* kItemHistoryDefinition = "datawin_ll";

// Registers the definitions with the engine; calling it again does nothing.
void registerDefinitions();

}  // namespace vandra::model
