/*
 * Decides whether the signed-in operator holds a right and, when not, offers an owner's
 * authorisation for that one action. granted() lets everything through when no operators exist or
 * an owner is signed in; otherwise it grants only the listed clerk rights, and only to a signed-in
 * operator.
 */
#include "admin/rights.h"

#include "admin/session.h"
#include "admin/sign_in.h"
#include "runtime/ui/dialogs.h"

namespace vandra::admin {
namespace {

bool everyOperatorMay(Right right) {
    switch (right) {
    case Right::Receive:
    case Right::Search:
    case Right::PrintTags:
    case Right::Count:
    case Right::Sell:
    case Right::Return:
    case Right::Backup:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool granted(Right right) {
    const Session& s = session();
    if (!s.operatorsDefined() || s.ownerSignedIn()) return true;
    // With operators defined but nobody signed in, every right is refused.
    return s.current() && everyOperatorMay(right);
}

bool allowed(QWidget* parent, Right right, const QString& what) {
    if (granted(right)) return true;
    const auto& op = session().current();
    const QString who = op ? QString::fromStdString(op->xm) + QStringLiteral("（") +
                                 QString::fromStdString(roleName(op->role)) + QStringLiteral("）")
                           : QStringLiteral("未登录的操作员");
    // Declining the question refuses the action without asking for an owner.
    if (!ui::ask(parent, who + QStringLiteral("无权") + what + QStringLiteral("。\n需要店长授权吗？"))) return false;
    return ownerAuthorises(parent, what);
}

}  // namespace vandra::admin
