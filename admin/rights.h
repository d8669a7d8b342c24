#pragma once
// What each operator may do. A clerk (店员) receives, searches, prints tags,
// counts, sells at the tag price, takes returns and makes backups; an owner
// (店长) may also change costs, prices and coefficients, edit the code
// tables, sell below the tag price or below cost, manage operators, read
// costs, profit and the audit trail, and restore a backup. Without
// operators everyone may do everything.
//
// allowed() is called where the action runs (not only by greying a
// button): a clerk is told the action is refused and offered 店长授权.
#include <QString>

class QWidget;

namespace vandra::admin {

enum class Right {
    Receive, Search, PrintTags, Count, Sell, Return, Backup,  // every operator
    ChangePrices, EditCodeTables, SellBelowPrice, ManageOperators, ViewCosts, ViewAudit, Restore  // owners
};

// Whether the operator signed in holds the right, without asking anyone.
bool granted(Right right);
// True at once when granted; otherwise tells that `what` ("修改价格") is
// refused and offers 店长授权 for this one action.
bool allowed(QWidget* parent, Right right, const QString& what);

}  // namespace vandra::admin
