/*
 * Holds the one process-wide session and the two role names. Every change to the session pushes
 * the new operator line to the work windows and then calls each observer, in the order they were
 * registered.
 */
#include "admin/session.h"

#include <QSysInfo>

#include "runtime/ui/work_window.h"

namespace vandra::admin {

const std::string& roleName(Role role) {
    static const std::string owner = "店长", clerk = "店员";
    return role == Role::Owner ? owner : clerk;
}

std::optional<Role> roleNamed(const std::string& name) {
    for (Role r : {Role::Owner, Role::Clerk})
        if (roleName(r) == name) return r;
    return std::nullopt;
}

void Session::setOperatorsDefined(bool defined) {
    defined_ = defined;
    changed();
}

void Session::signIn(const Operator& op) {
    // Signing in also marks operators as defined.
    defined_ = true;
    current_ = op;
    changed();
}

void Session::signOut() {
    // Signing out leaves defined_ as it was, so rights stay restricted.
    current_.reset();
    changed();
}

void Session::changed() {
    ui::WorkWindow::setOperatorLine(operatorLine());
    for (const auto& observer : observers_) observer();
}

Session& session() {
    static Session s;
    return s;
}

QString operatorLine() {
    const auto& op = session().current();
    if (!op) return {};
    return QStringLiteral("操作员：") + QString::fromStdString(op->xm) + QStringLiteral("（") +
           QString::fromStdString(roleName(op->role)) + QStringLiteral("）");
}

const std::string& workstation() {
    // Computed on the first call and kept for the rest of the process; cut to 40 characters.
    static const std::string name = QSysInfo::machineHostName().left(40).toStdString();
    return name;
}

}  // namespace vandra::admin
